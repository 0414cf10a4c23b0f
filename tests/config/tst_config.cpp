/*
 * Runs the configuration service and its mock through Qt Test slots that start from an empty
 * temporary directory. The reading tests write fixture bytes to the plist path, build a service on
 * it, run the read coroutine to its end and compare the whole record together with the log. The
 * watch tests subscribe a RecordSink, act on the file and then send a sentinel record, so missing
 * or surplus records show up by order and not by waiting for silence. A log capture has to exist
 * before the action it records, and a subscription has to be taken before the change it reports.
 */
#include "common/log_capture.h"
#include "services/app_configuration/config_reader_exception.h"
#include "services/app_configuration/desktop/orbid_configuration_service_mac.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <plist/plist.h>
#include <stdexcept>
#include <sys/stat.h>

using namespace kiosk;
using kiosk::test::LogCapture;

// What wholeFileFailures puts at the configuration path before the read; Missing needs no setup
// because the directory starts empty.
enum class FileSetup { Missing, Directory, File };
// Selects what the scripted source throws from open(): nothing, a ConfigReaderException that the
// read turns into defaults, or a std::runtime_error that has to reach the caller.
enum class OpenFailure { None, Reader, Other };

// The data tables keep these types in columns, which requires them to be known as meta-types. The
// macro specialises a global template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(kiosk::OrbidAppConfiguration)
Q_DECLARE_METATYPE(FileSetup)
Q_DECLARE_METATYPE(OpenFailure)

namespace {

const QString kLoadFailed = QStringLiteral("[config] failed to load configuration, falling back to defaults");
const QString kNotTracking = QStringLiteral("config directory does not exist; not tracking config changes");

// Inserts the root element as it stands, so a caller can also pass an array or a string as root to
// get a well-formed list that holds no key-value pairs.
QByteArray xmlPlist(const QByteArray& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           root + "\n</plist>\n";
}

QByteArray xmlDict(const QByteArray& entries) {
    return xmlPlist("<dict>" + entries + "</dict>");
}

// The text is not escaped, so a raw byte such as 0xE9 or a reference such as &#xD800; gets into
// the file unchanged.
QByteArray serverOnly(const QByteArray& server) {
    return xmlDict("<key>server</key><string>" + server + "</string>");
}

// The same property list in binary form, made by libplist's writer.
QByteArray toBinary(const QByteArray& xml) {
    // Starts as null so that a failed parse can be told from a successful one below.
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    // QVERIFY contains a bare return and cannot be used in a function with a result, so a bad
    // fixture ends the whole run.
    if (!root)
        qFatal("fixture is not a valid XML property list");
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The length is passed because the binary form contains zero bytes. The constructor copies
    // them, which is why libplist's buffer can be freed right after.
    QByteArray binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

// Opening truncates a file that exists, and the destructor closes it on return, so a watched file
// sees both a modification and a close. A failed check marks the test as failed but returns only
// from this helper; the caller runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes beside the target and renames over it: exactly one event for the target's name.
void replaceAtomically(const QString& path, const QByteArray& bytes) {
    // The temporary stays in the target's directory because rename cannot cross file systems. Its
    // own events carry the name with ".new", not the target's name.
    const QString temporary = path + QStringLiteral(".new");
    writeFile(temporary, bytes);
    QCOMPARE(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
}

// Setting the mode raises an attribute event even if the mode is already 0644, so a test can cause
// one event while the content stays the same.
void touchAttributes(const QString& path) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

// Runs the event loop until the read has finished, so it suits only reads that are expected to
// return a record and not to throw.
OrbidAppConfiguration readWith(OrbidConfigurationService& service) {
    return QCoro::waitFor(service.getConfiguration());
}

// QCoro's waitFor never returns when the task throws, so the error is caught in a coroutine.
QCoro::Task<bool> readThrowsRuntimeError(OrbidConfigurationService& service) {
    try {
        co_await service.getConfiguration();
    } catch (const std::runtime_error&) {
        co_return true;
    }
    co_return false;
}

// Keeps the order of logging and skips the other levels, so a comparison with an expected list
// fails on a surplus, missing or reordered warning.
QStringList warningMessages(const LogCapture& capture) {
    QStringList warnings;
    for (const LogRecord& record : capture.records()) {
        if (record.level == LogLevel::Warning)
            warnings += record.message;
    }
    return warnings;
}

// Collects every record a watch delivers.
struct RecordSink {
    QList<OrbidAppConfiguration> records;
    // The callable holds a pointer to this sink, so the sink must stay in place and outlive the
    // subscription. The tests therefore declare the sink first, and it is destroyed last.
    auto listener() {
        return [this](const OrbidAppConfiguration& record) { records.append(record); };
    }
    QStringList servers() const {
        QStringList servers;
        for (const auto& record : records)
            servers += record.server;
        return servers;
    }
};

// Replaces the file with a record whose server is "sentinel.example" and waits until the
// watch has delivered it, then drops it: every event caused before it has been delivered too.
void waitForSentinel(RecordSink& sink, const QString& path) {
    replaceAtomically(path, serverOnly("sentinel.example"));
    // Looks only at the last record, so earlier ones stay in the list for the caller to check. On
    // a timeout the macro returns from this helper alone and the caller's own comparison still
    // runs.
    QTRY_VERIFY(!sink.records.isEmpty() && sink.records.last().server == QStringLiteral("sentinel.example"));
    sink.records.removeLast();
}

// A key-value source scripted by the test, to check the record building on its own.
class ScriptedConfigurationService : public OrbidConfigurationService {
public:
    // A key without an entry yields an empty ConfigValue, which leaves that field of the record at
    // its default.
    std::map<QString, ConfigValue> values;
    // Runs in the middle of open() and may throw to imitate a source that cannot be read.
    std::function<void()> onOpen = [] {};
    int opened = 0;
    int closed = 0;
    // Becomes true only once onOpen has returned, and lookup answers with nothing while it is
    // false. A read that looked up keys before opening or after closing would therefore end in
    // defaults and fail the comparison.
    bool isOpen = false;

    // This source never reports changes; the listener is dropped and the subscription is empty.
    ConfigurationSubscription onUpdate(Listener) override { return {}; }

protected:
    void open() override {
        // Counted before onOpen runs, so that an attempt that throws is counted too.
        ++opened;
        onOpen();
        isOpen = true;
    }
    void close() override {
        ++closed;
        isOpen = false;
    }
    ConfigValue lookup(const QString& key) const override {
        const auto value = values.find(key);
        return isOpen && value != values.end() ? value->second : ConfigValue{};
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. init() runs before each of those runs but after the table is filled, so the _data slots
// cannot use m_dir or configPath().
class TestConfig : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readsEveryKey_data();
    void readsEveryKey();
    void keyValues_data();
    void keyValues();
    void wholeFileFailures_data();
    void wholeFileFailures();
    void closesSourceAfterEveryRead_data();
    void closesSourceAfterEveryRead();
    void pathFromEnvironment_data();
    void pathFromEnvironment();
    void recordsCompareByValue();

    void changeEvents_data();
    void changeEvents();
    void directoryRemovedForGood();
    void missingDirectoryNeverEmits();
    void cancelStopsEmitting();
    void listenerMayCancelDuringDelivery();
    void droppedEventsStillReported();

    void mockDeliversDefaultsLater();
    void mockPublishesToLiveSubscriptions();

private:
    QString configPath() const { return m_dir->filePath(QStringLiteral("orbid.plist")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConfig::init() {
    // Assigning a new directory destroys the one of the previous run, which deletes it with its
    // files, so no run sees a file left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

// Each value differs from its default, for example 30020 against 20020 for kioskPort, so a key
// that was not read shows up in the comparison. booster6 and organisation are not part of the
// record and must be passed over.
const QByteArray kEveryKey = "<key>server</key><string>mdm.example.org</string>"
                             "<key>kioskPort</key><integer>30020</integer>"
                             "<key>monitorPort</key><integer>30010</integer>"
                             "<key>primaryPort</key><integer>30015</integer>"
                             "<key>debugLevel</key><integer>100</integer>"
                             "<key>fileCheckInterval</key><integer>3600</integer>"
                             "<key>tickleInterval</key><integer>60</integer>"
                             "<key>booster1</key><string>b1.example.org</string>"
                             "<key>booster1Port</key><integer>21001</integer>"
                             "<key>booster2</key><string>b2.example.org</string>"
                             "<key>booster2Port</key><integer>21002</integer>"
                             "<key>booster3</key><string>b3.example.org</string>"
                             "<key>booster3Port</key><integer>21003</integer>"
                             "<key>booster4</key><string>b4.example.org</string>"
                             "<key>booster4Port</key><integer>21004</integer>"
                             "<key>booster5</key><string>b5.example.org</string>"
                             "<key>booster5Port</key><integer>21005</integer>"
                             "<key>booster6</key><string>b6.example.org</string>"
                             "<key>booster6Port</key><integer>21006</integer>"
                             "<key>organisation</key><string>ignored</string>";

OrbidAppConfiguration everyKeyRecord() {
    OrbidAppConfiguration record;
    record.server = QStringLiteral("mdm.example.org");
    record.kioskPort = 30020;
    record.monitorPort = 30010;
    record.primaryPort = 30015;
    record.debugLevel = 100;
    record.fileCheckInterval = 3600;
    record.tickleInterval = 60;
    // The keys count from 1 and the array from 0: n = 3 fills boosters[2] with b3.example.org and
    // port 21003.
    for (int n = 1; n <= 5; ++n)
        record.boosters[n - 1] = BoosterConfig{QStringLiteral("b%1.example.org").arg(n), 21000 + n};
    return record;
}

} // namespace

void TestConfig::readsEveryKey_data() {
    QTest::addColumn<QByteArray>("content");
    // Both rows end up under the same file name, so the service has to tell the two forms apart by
    // content.
    QTest::newRow("xml") << xmlDict(kEveryKey);
    QTest::newRow("binary") << toBinary(xmlDict(kEveryKey));
}

void TestConfig::readsEveryKey() {
    QFETCH(QByteArray, content);
    writeFile(configPath(), content);
    OrbidConfigurationServiceMac service(configPath());
    LogCapture capture(LogLevel::All);

    QCOMPARE(readWith(service), everyKeyRecord());
    // Comparing the whole list also shows that the two ignored groups of keys in the fixture log
    // nothing.
    QCOMPARE(capture.messages(),
             (QStringList{"[config] loading configuration", "[config] configuration loaded",
                          "[config] OrbidAppConfiguration"}));
    QCOMPARE(capture.records()[0].level, LogLevel::Fine);
    QCOMPARE(capture.records()[1].level, LogLevel::Fine);
    QCOMPARE(capture.records()[2].level, LogLevel::Finest);
}

void TestConfig::keyValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<OrbidAppConfiguration>("expected");
    QTest::addColumn<QStringList>("warnings");

    // One dictionary with its outcome: change turns a default record into the expected one, so a
    // case names only the fields that leave their default.
    struct Case {
        const char* name;
        QByteArray entries;
        std::function<void(OrbidAppConfiguration&)> change;
        QStringList warnings;
    };
    const QByteArray server = "<key>server</key><string>mdm.example.org</string>";
    // The case lambdas refer to this local by reference, which holds because they are called in
    // the loop below, before the function returns.
    const auto withServer = [](OrbidAppConfiguration& record) { record.server = "mdm.example.org"; };
    const std::vector<Case> cases = {
        {"no keys", "", [](auto&) {}, {}},
        {"kioskPort as text",
         server + "<key>kioskPort</key><string>20020</string>"
                  "<key>primaryPort</key><integer>1234</integer>",
         [&](auto& record) {
             // A value of the wrong type costs only its own key: primaryPort after it is still
             // read as 1234. The rejected text equals the default port 20020, so it is the warning
             // that shows the rejection.
             withServer(record);
             record.primaryPort = 1234;
         },
         {R"(expected the key "kioskPort" to be an integer)"}},
        {"server as integer",
         "<key>server</key><integer>7</integer><key>kioskPort</key><integer>1</integer>",
         [](auto& record) { record.kioskPort = 1; },
         {R"(expected the key "server" to be a string)"}},
        {"real, boolean and array values",
         server + "<key>debugLevel</key><real>10.0</real><key>tickleInterval</key><true/>"
                  "<key>booster1</key><array/><key>booster1Port</key><integer>5</integer>",
         [&](auto& record) {
             // Host and port of a booster are read independently: the array given as host leaves
             // the default host, while port 5 is still taken.
             withServer(record);
             record.boosters[0].port = 5;
         },
         {R"(expected the key "debugLevel" to be an integer)",
          R"(expected the key "tickleInterval" to be an integer)",
          R"(expected the key "booster1" to be a string)"}},
        {"booster port as text",
         "<key>booster4</key><string>b4</string><key>booster4Port</key><string>80</string>",
         [](auto& record) { record.boosters[3].host = "b4"; },
         {R"(expected the key "booster4Port" to be an integer)"}},
        {"negative and 64-bit integers",
         "<key>debugLevel</key><integer>-1</integer><key>fileCheckInterval</key><integer>5000000000</"
         "integer>",
         [](auto& record) {
             // Neither number is clamped or warned about. 5000000000 does not fit in 32 bits, so
             // the value has to travel as a 64-bit integer all the way.
             record.debugLevel = -1;
             record.fileCheckInterval = 5000000000;
         },
         {}},
        {"booster without port",
         "<key>booster2</key><string>b2.example.org</string>",
         [](auto& record) { record.boosters[1].host = "b2.example.org"; },
         {}},
        {"booster port without host",
         "<key>booster3Port</key><integer>9000</integer>",
         [](auto& record) { record.boosters[2].port = 9000; },
         {}},
        {"unknown keys and booster6",
         "<key>booster6</key><string>b6</string><key>booster6Port</key><integer>6</integer>"
         "<key>Server</key><string>case matters</string>",
         [](auto&) {},
         {}},
    };
    // Each case becomes two rows with the same expectation, one per file form, so the nine cases
    // give 18 rows.
    for (const Case& c : cases) {
        OrbidAppConfiguration expected;
        c.change(expected);
        const QByteArray xml = xmlDict(c.entries);
        QTest::addRow("xml/%s", c.name) << xml << expected << c.warnings;
        QTest::addRow("binary/%s", c.name) << toBinary(xml) << expected << c.warnings;
    }

    // Strings no text can hold: libplist hands them over as they are (and aborts when a string
    // with U+0000 is read the usual way); each is a server of the wrong type.
    const QStringList serverWarning{R"(expected the key "server" to be a string)"};
    // A text beyond ASCII is kept as UTF-16 in the binary form; its 'X' becomes U+0000.
    const QByteArray utf16Server = toBinary(serverOnly("\xC3\xA9Xb"));
    // UTF-16 is stored with the high byte first, so 'X' followed by 'b' is 00 58 00 62. The
    // replacement has the same four bytes in length, which keeps the offsets inside the binary
    // list valid. The lengths are explicit because the literals contain zeros.
    QTest::addRow("binary/server holding U+0000")
        << QByteArray(utf16Server).replace(QByteArray("\0X\0b", 4), QByteArray("\0\0\0b", 4))
        << OrbidAppConfiguration{} << serverWarning;
    // An ASCII text is stored with one byte per character, so this swap keeps the length as well.
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    QTest::addRow("binary/server holding a byte above 0x7F")
        << toBinary(serverOnly("aXb")).replace("aXb", "a\xFF" "b") << OrbidAppConfiguration{} << serverWarning;
    // The reference itself is plain ASCII, so the file passes the UTF-8 check and the fault only
    // appears in the decoded string.
    QTest::addRow("xml/server holding a lone surrogate reference")
        << serverOnly("a&#xD800;b") << OrbidAppConfiguration{} << serverWarning;
}

void TestConfig::keyValues() {
    QFETCH(QByteArray, content);
    QFETCH(OrbidAppConfiguration, expected);
    QFETCH(QStringList, warnings);
    writeFile(configPath(), content);
    OrbidConfigurationServiceMac service(configPath());
    LogCapture capture(LogLevel::All);

    QCOMPARE(readWith(service), expected);
    // An empty expected list demands silence, as for absent keys, unknown keys or a booster port
    // without a host.
    QCOMPARE(warningMessages(capture), warnings);
}

void TestConfig::wholeFileFailures_data() {
    QTest::addColumn<FileSetup>("setup");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // {path}: the file's path

    // The path is still unknown while the table is filled, so the message carries a placeholder
    // that the test replaces.
    const QString readFailure = QStringLiteral("Failed to read configuration file at {path}: ");
    // The number is the offset of the first byte of the bad sequence, counted from 0.
    const QString notUtf8 =
        QStringLiteral("Expected configuration file to be in UTF-8: invalid UTF-8 sequence at byte %1");
    const QString notXml =
        QStringLiteral("Failed to parse configuration file: not a valid XML property list");
    const QString notBinary =
        QStringLiteral("Failed to parse configuration file: not a valid binary property list");
    const QString notDict = QStringLiteral("Expected configuration file to contain key-value pairs");

    // 0xE9 opens a three-byte sequence in UTF-8, but a '.' follows it. The offset is searched for
    // because it depends on the length of the XML header.
    const QByteArray latin1 = serverOnly("caf\xe9.example.org");
    const qsizetype latin1Offset = latin1.indexOf('\xe9');

    QTest::newRow("missing file") << FileSetup::Missing << QByteArray()
                                  << readFailure + "No such file or directory";
    QTest::newRow("directory") << FileSetup::Directory << QByteArray() << readFailure + "Is a directory";
    QTest::newRow("latin-1 xml") << FileSetup::File << latin1 << notUtf8.arg(latin1Offset);
    // C0 AF is a two-byte spelling of '/', which UTF-8 forbids. The six characters of "<?xml "
    // come before it, hence offset 6.
    QTest::newRow("overlong utf-8") << FileSetup::File << QByteArray("<?xml \xc0\xaf") << notUtf8.arg(6);
    // ED A0 80 would decode to U+D800, a surrogate, and starts after the two letters.
    QTest::newRow("utf-16 surrogate in utf-8")
        << FileSetup::File << QByteArray("ab\xed\xa0\x80") << notUtf8.arg(2);
    // F4 90 80 80 would decode to U+110000, one past the last code point.
    QTest::newRow("above U+10FFFF") << FileSetup::File << QByteArray("\xf4\x90\x80\x80") << notUtf8.arg(0);
    // The sequence needs a third byte that the file does not have. The offset reported is where it
    // starts, 3, and not the end of the file.
    QTest::newRow("truncated sequence at end")
        << FileSetup::File << QByteArray("abc\xe2\x82") << notUtf8.arg(3);
    // A list that parses but has no dictionary at its root fails as a whole, with a message of its
    // own in both forms.
    QTest::newRow("array root") << FileSetup::File << xmlPlist("<array><string>a</string></array>")
                                << notDict;
    QTest::newRow("string root") << FileSetup::File << xmlPlist("<string>server</string>") << notDict;
    QTest::newRow("binary array root") << FileSetup::File << toBinary(xmlPlist("<array/>")) << notDict;
    QTest::newRow("garbage text") << FileSetup::File << QByteArray("server = mdm.example.org\n") << notXml;
    // The signature alone selects the binary parser, so the failure is reported for the binary
    // form and not for XML.
    QTest::newRow("garbage after binary signature")
        << FileSetup::File << QByteArray("bplist00 not really") << notBinary;
    QTest::newRow("empty file") << FileSetup::File << QByteArray() << notXml;
    // Too short to hold the whole signature, so it is treated as XML, just like the empty file.
    QTest::newRow("five bytes of the signature are text") << FileSetup::File << QByteArray("bplis") << notXml;
}

void TestConfig::wholeFileFailures() {
    QFETCH(FileSetup, setup);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (setup == FileSetup::Directory)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("orbid.plist")));
    else if (setup == FileSetup::File)
        writeFile(configPath(), content);
    OrbidConfigurationServiceMac service(configPath());
    LogCapture capture(LogLevel::All);

    // A file that cannot be used does not make the read throw; the caller gets the default record.
    QCOMPARE(readWith(service), OrbidAppConfiguration::defaultConfiguration());

    // The "configuration loaded" message and the record's own entry must be absent when defaults
    // are used.
    QCOMPARE(capture.messages(), (QStringList{"[config] loading configuration", kLoadFailed}));
    const LogRecord& failure = capture.records().back();
    QCOMPARE(failure.level, LogLevel::Severe);
    QVERIFY(failure.error);
    QCOMPARE(failure.error->typeName, QStringLiteral("ConfigReaderException"));
    // The replacement changes the fetched copy; messages without the placeholder pass through as
    // they are.
    QCOMPARE(failure.error->text, QStringLiteral("ConfigReaderException: ") +
                                      message.replace(QStringLiteral("{path}"), configPath()));
}

void TestConfig::closesSourceAfterEveryRead_data() {
    QTest::addColumn<OpenFailure>("failure");
    QTest::newRow("read succeeds") << OpenFailure::None;
    QTest::newRow("source unreadable") << OpenFailure::Reader;
    QTest::newRow("unexpected error") << OpenFailure::Other;
}

void TestConfig::closesSourceAfterEveryRead() {
    QFETCH(OpenFailure, failure);
    ScriptedConfigurationService service;
    service.values = {{"server", QStringLiteral("scripted.example")},
                      {"booster5", QStringLiteral("b5")},
                      {"booster5Port", qint64(55)}};
    // The scripted values are set in the failing rows as well, so the expected defaults there show
    // that nothing was taken from a source that failed to open.
    service.onOpen = [failure] {
        if (failure == OpenFailure::Reader)
            throw ConfigReaderException(QStringLiteral("unreadable"));
        if (failure == OpenFailure::Other)
            throw std::runtime_error("disk on fire");
    };
    LogCapture capture;

    // This error is not converted into defaults but leaves the coroutine, so it has to be caught
    // in one; readWith would never come back.
    if (failure == OpenFailure::Other) {
        QVERIFY(QCoro::waitFor(readThrowsRuntimeError(service)));
    } else {
        OrbidAppConfiguration expected;
        if (failure == OpenFailure::None) {
            expected.server = QStringLiteral("scripted.example");
            expected.boosters[4] = BoosterConfig{QStringLiteral("b5"), 55};
        }
        QCOMPARE(readWith(service), expected);
    }
    // close() is called exactly once even when open() has thrown, so a source must accept being
    // closed without having been opened.
    QCOMPARE(service.opened, 1);
    QCOMPARE(service.closed, 1);
    // Only the reader's own exception is logged as a fallback to defaults. The unexpected error is
    // left to the caller and does not log this message.
    QCOMPARE(capture.contains(kLoadFailed), failure == OpenFailure::Reader);
}

void TestConfig::pathFromEnvironment_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("usesVariable");
    QTest::newRow("unset") << QByteArray() << false;
    // Set but empty, unlike the null array of the row above; the test tells them apart with
    // isNull(). Both must lead to the built-in path.
    QTest::newRow("empty") << QByteArray("") << false;
    // The text only marks the row; the test puts the full path of the temporary file into the
    // variable.
    QTest::newRow("set") << QByteArray("orbid.plist") << true;
}

void TestConfig::pathFromEnvironment() {
    QFETCH(QByteArray, variable);
    QFETCH(bool, usesVariable);
    const QByteArray previous = qgetenv("VELBROOK_ORBID_PLIST");
    // qgetenv returns an empty array both for an unset variable and for an empty one, so the
    // difference is kept separately for the restore.
    const bool hadPrevious = qEnvironmentVariableIsSet("VELBROOK_ORBID_PLIST");
    // The environment belongs to the whole process, and a failing check returns early, so the
    // guard restores it on every way out.
    const auto restore = qScopeGuard([&] {
        if (hadPrevious)
            qputenv("VELBROOK_ORBID_PLIST", previous);
        else
            qunsetenv("VELBROOK_ORBID_PLIST");
    });
    if (variable.isNull())
        qunsetenv("VELBROOK_ORBID_PLIST");
    else
        qputenv("VELBROOK_ORBID_PLIST", usesVariable ? QFile::encodeName(configPath()) : variable);
    writeFile(configPath(), serverOnly("from.environment"));

    OrbidConfigurationServiceMac service;
    qunsetenv("VELBROOK_ORBID_PLIST"); // read once: later changes do not matter

    QCOMPARE(service.path(), usesVariable ? configPath() : QStringLiteral("/usr/local/etc/orbid.plist"));
    // The built-in path is compared but not read, because its content would depend on the machine.
    if (usesVariable)
        QCOMPARE(readWith(service).server, QStringLiteral("from.environment"));
}

void TestConfig::recordsCompareByValue() {
    const OrbidAppConfiguration& defaults = OrbidAppConfiguration::defaultConfiguration();
    // The addresses are equal, so the defaults are one shared object and not a new record per
    // call.
    QCOMPARE(&defaults, &OrbidAppConfiguration::defaultConfiguration());
    QCOMPARE(defaults.server, QStringLiteral("no.server.set"));
    QCOMPARE(defaults.kioskPort, 20020);
    QCOMPARE(defaults.monitorPort, 20010);
    QCOMPARE(defaults.primaryPort, 20015);
    QCOMPARE(defaults.debugLevel, 10);
    QCOMPARE(defaults.fileCheckInterval, 86400);
    QCOMPARE(defaults.tickleInterval, 120);
    for (const BoosterConfig& booster : defaults.boosters) {
        QCOMPARE(booster, (BoosterConfig{QStringLiteral("no.booster.set"), 0}));
        QVERIFY(!booster.isSet());
    }
    // Only the host decides: "b" counts as set even with port 0, while the placeholder host does
    // not count even with port 443.
    QVERIFY((BoosterConfig{QStringLiteral("b"), 0}).isSet());
    QVERIFY(!(BoosterConfig{QStringLiteral("no.booster.set"), 443}).isSet());

    // Changing a port in the last array element of a copy shows that the comparison reaches into
    // the boosters.
    OrbidAppConfiguration changed = defaults;
    changed.boosters[4].port = 1;
    QVERIFY(changed != defaults);
    // The text is the bare type name without any values, the same text that a successful read logs
    // last.
    QCOMPARE(defaults.toString(), QStringLiteral("OrbidAppConfiguration"));
    QCOMPARE(defaults.boosters[0].toString(), QStringLiteral("BoosterConfig"));
    QCOMPARE(ConfigReaderException(QStringLiteral("bad")).toString(),
             QStringLiteral("ConfigReaderException: bad"));
}

// ---- change events ---------------------------------------------------------------------------

void TestConfig::changeEvents_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("servers"); // of the records delivered before the sentinel

    const QString initial = QStringLiteral("initial.example");
    const QString updated = QStringLiteral("updated.example");
    const QString defaults = QStringLiteral("no.server.set");
    QTest::newRow("attributes changed") << "chmod" << QStringList{initial};
    QTest::newRow("two changes are two records") << "chmod twice" << QStringList{initial, initial};
    // Modification and close are two events and so two records. Both are read after the write has
    // finished, so both hold the new server.
    QTest::newRow("rewritten in place") << "rewrite" << QStringList{updated, updated};
    QTest::newRow("replaced by rename") << "replace" << QStringList{updated};
    // The name's event triggers a read that finds no file, so the record delivered is the default
    // one.
    QTest::newRow("deleted") << "delete" << QStringList{defaults};
    QTest::newRow("moved away") << "move away" << QStringList{defaults};
    QTest::newRow("other file in the directory") << "other file" << QStringList{};
    // The single record comes from deleting the file; removing and making the directory adds none.
    QTest::newRow("directory removed and made again") << "recreate directory" << QStringList{defaults};
    // The file travels with its directory and gets no event under its own name, so there is no
    // record to expect.
    QTest::newRow("directory moved away and made again") << "move directory" << QStringList{};
}

void TestConfig::changeEvents() {
    QFETCH(QString, operation);
    QFETCH(QStringList, servers);
    // A directory of its own below the temporary one, so that it can be removed or renamed without
    // harm to m_dir.
    const QString directory = m_dir->filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkpath(directory));
    const QString path = directory + QStringLiteral("/orbid.plist");
    writeFile(path, serverOnly("initial.example"));
    OrbidConfigurationServiceMac service(path);
    RecordSink sink;
    // Subscribed after the first write, so that creating the file is not among the records.
    const ConfigurationSubscription subscription = service.onUpdate(sink.listener());

    if (operation == "chmod") {
        touchAttributes(path);
    } else if (operation == "chmod twice") {
        // The kernel merges identical unread events; the second change follows the first's delivery.
        touchAttributes(path);
        QCoreApplication::processEvents();
        touchAttributes(path);
    } else if (operation == "rewrite") { // modified (truncate and write merge), then closed
        writeFile(path, serverOnly("updated.example"));
    } else if (operation == "replace") {
        replaceAtomically(path, serverOnly("updated.example"));
    } else if (operation == "delete") {
        QVERIFY(QFile::remove(path));
    } else if (operation == "move away") {
        QVERIFY(QFile::rename(path, directory + QStringLiteral("/orbid.plist.old")));
    } else if (operation == "other file") {
        writeFile(directory + QStringLiteral("/other.plist"), serverOnly("other.example"));
        touchAttributes(directory + QStringLiteral("/other.plist"));
    } else if (operation == "recreate directory") {
        // The file goes first because rmdir accepts only an empty directory.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().rmdir(directory));
        QVERIFY(QDir().mkdir(directory));
    } else if (operation == "move directory") {
        // An inotify watch stays with the directory it was set on, even under a new name. Unless
        // the service starts again on the new directory, the sentinel is never seen and the wait
        // times out.
        QVERIFY(QDir().rename(directory, directory + QStringLiteral(".old")));
        QVERIFY(QDir().mkdir(directory));
    }
    // The events are queued already: let the watch take them before the sentinel follows.
    QCoreApplication::processEvents();

    // The sentinel lands in the directory now at the path: only a restarted watch sees it.
    waitForSentinel(sink, path);
    QCOMPARE(sink.servers(), servers);
}

void TestConfig::directoryRemovedForGood() {
    const QString directory = m_dir->filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkpath(directory));
    const QString path = directory + QStringLiteral("/orbid.plist");
    writeFile(path, serverOnly("initial.example"));
    OrbidConfigurationServiceMac service(path);
    LogCapture capture(LogLevel::All);
    RecordSink sink;
    const ConfigurationSubscription subscription = service.onUpdate(sink.listener());

    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().rmdir(directory));
    // This message shows that the watch has found no directory to start again on. The directory
    // may be made only after it, or the watch could pick it up.
    QTRY_VERIFY(capture.messages().contains(kNotTracking));
    QCOMPARE(sink.records, QList{OrbidAppConfiguration::defaultConfiguration()});

    // Made again later, the directory is no longer followed by this watch.
    QVERIFY(QDir().mkdir(directory));
    // A second watch, started on the new directory, proves that the change below was noticed. Only
    // with its record at hand does an unchanged count in the first sink mean anything.
    RecordSink witness;
    const ConfigurationSubscription witnessSubscription = service.onUpdate(witness.listener());
    replaceAtomically(path, serverOnly("later.example"));
    QTRY_COMPARE(witness.records.size(), 1);
    QCOMPARE(sink.records.size(), 1);
}

void TestConfig::missingDirectoryNeverEmits() {
    const QString directory = m_dir->filePath(QStringLiteral("absent"));
    const QString path = directory + QStringLiteral("/orbid.plist");
    OrbidConfigurationServiceMac service(path);
    LogCapture capture(LogLevel::All);
    RecordSink sink;

    const ConfigurationSubscription subscription = service.onUpdate(sink.listener());
    // Checked without running the event loop, so the message must be logged within onUpdate
    // itself, which returns normally though there is nothing to watch.
    QCOMPARE(capture.messages(), QStringList{kNotTracking});
    QCOMPARE(capture.records()[0].level, LogLevel::Finest);

    QVERIFY(QDir().mkdir(directory));
    RecordSink witness;
    const ConfigurationSubscription witnessSubscription = service.onUpdate(witness.listener());
    replaceAtomically(path, serverOnly("late.example"));
    QTRY_COMPARE(witness.records.size(), 1);
    QVERIFY(sink.records.isEmpty());
}

void TestConfig::cancelStopsEmitting() {
    writeFile(configPath(), serverOnly("initial.example"));
    OrbidConfigurationServiceMac service(configPath());
    RecordSink cancelled;
    RecordSink kept;
    ConfigurationSubscription cancelledSubscription = service.onUpdate(cancelled.listener());
    const ConfigurationSubscription keptSubscription = service.onUpdate(kept.listener());

    touchAttributes(configPath());
    QTRY_COMPARE(cancelled.records.size(), 1);
    QTRY_COMPARE(kept.records.size(), 1);

    cancelledSubscription.reset();
    touchAttributes(configPath());
    waitForSentinel(kept, configPath());
    // One record for each of the two touches; the sentinel has already been taken off. The
    // cancelled sink stays at the first touch.
    QCOMPARE(kept.records.size(), 2);
    QCOMPARE(cancelled.records.size(), 1);
}

void TestConfig::listenerMayCancelDuringDelivery() {
    writeFile(configPath(), serverOnly("initial.example"));
    OrbidConfigurationServiceMac service(configPath());
    int calls = 0;
    // Declared before the listener that refers to it and assigned when onUpdate returns, so the
    // listener can end its own subscription.
    ConfigurationSubscription subscription;
    subscription = service.onUpdate([&](const OrbidAppConfiguration&) {
        ++calls;
        // The subscription goes away while its listener is still running. The service must survive
        // that and skip this listener for the rest of the batch.
        subscription.reset();
    });
    RecordSink kept;
    const ConfigurationSubscription keptSubscription = service.onUpdate(kept.listener());

    writeFile(configPath(), serverOnly("updated.example")); // several events in one batch
    waitForSentinel(kept, configPath());
    QCOMPARE(calls, 1);
}

void TestConfig::droppedEventsStillReported() {
    writeFile(configPath(), serverOnly("initial.example"));
    OrbidConfigurationServiceMac service(configPath());
    RecordSink sink;
    const ConfigurationSubscription subscription = service.onUpdate(sink.listener());

    // Overflow the kernel's queue, then change the file: that change's event is dropped.
    QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    QVERIFY(limitFile.open(QIODevice::ReadOnly));
    const int limit = limitFile.readAll().trimmed().toInt();
    // Filling the queue takes one chmod for each place in it, so the test is skipped where that
    // would take too long.
    if (limit > 100000)
        QSKIP("the inotify queue is too large to overflow quickly here");
    // Two files in turn: the kernel merges an event with an identical one just before it.
    const QStringList others{m_dir->filePath(QStringLiteral("a")), m_dir->filePath(QStringLiteral("b"))};
    for (const QString& other : others)
        writeFile(other, "x");
    // The event loop does not run here, so nothing drains the queue. The loop makes limit + 1
    // events: with a limit of 16384, i runs from 0 to 16384, which is 16385 touches.
    for (int i = 0; i <= limit; ++i)
        touchAttributes(others[i % 2]);
    replaceAtomically(configPath(), serverOnly("after.overflow"));

    // The touched files have other names and the change of the watched file was lost, so a record
    // can only come from the service reading again when the kernel reports the overflow.
    QTRY_VERIFY(!sink.records.isEmpty());
    QCOMPARE(sink.records.last().server, QStringLiteral("after.overflow"));
}

// ---- development substitute ------------------------------------------------------------------

void TestConfig::mockDeliversDefaultsLater() {
    MockAppConfigurationService service;
    auto task = service.getConfiguration();
    // The defaults need no reading, yet the task must not be finished at once, so callers have to
    // wait for it as they would for a real read.
    QVERIFY(!task.isReady());
    QCOMPARE(QCoro::waitFor(task), OrbidAppConfiguration::defaultConfiguration());
}

void TestConfig::mockPublishesToLiveSubscriptions() {
    MockAppConfigurationService service;
    RecordSink first;
    RecordSink second;
    ConfigurationSubscription firstSubscription = service.onUpdate(first.listener());
    ConfigurationSubscription selfCancelling;
    int selfCancellingCalls = 0;
    // Registered between the two sinks, so that its removal in the middle of publish() would show
    // if it made the second sink miss a record.
    selfCancelling = service.onUpdate([&](const OrbidAppConfiguration&) {
        ++selfCancellingCalls;
        selfCancelling.reset();
    });
    const ConfigurationSubscription secondSubscription = service.onUpdate(second.listener());

    OrbidAppConfiguration changed;
    changed.debugLevel = 101;
    service.publish(changed);
    firstSubscription.reset();
    service.publish(OrbidAppConfiguration::defaultConfiguration());

    // Compared without running the event loop, so publish() has to call the listeners before it
    // returns. The first sink lacks the second record because it was cancelled in between.
    QCOMPARE(first.records, QList{changed});
    QCOMPARE(second.records, (QList{changed, OrbidAppConfiguration::defaultConfiguration()}));
    QCOMPARE(selfCancellingCalls, 1);
}

// Creates a QCoreApplication without a GUI; its event loop is what the waits and the file watches
// depend on.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
