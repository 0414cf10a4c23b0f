/*
 * Runs hand-written inputs through the kiosk's record types: colour texts, the settings file, logo
 * selection, notification JSON and device information. Most tests are table-driven, so a data
 * function fills rows and the test of the same name fetches one row per run. Settings tests first
 * point the custom directory at a temporary folder, then write settings.json, then start capturing
 * the log, and finally load and compare both the record and the warnings. Expected values are
 * built here by hand, so a changed default in the loader shows up as a failure. The custom
 * directory and the time zone are process-wide state: the folder is restored by its guard object,
 * the zone is set once before the first test.
 */
#include "api/desktop/orbid_server_api.h"
#include "common/log_capture.h"
#include "data/default_ui_settings.h"
#include "models/desktop_information_model.h"
#include "models/notification_model.h"
#include "models/ui_settings_model.h"
#include "models/utils/color_utils.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <limits>
#include <optional>

using namespace kiosk;
using kiosk::test::LogCapture;

// Qt Test stores column values as QVariant, so each non-Qt type used in addColumn and QFETCH needs
// this declaration. It specialises a Qt template and must therefore stand at global scope, before
// the first use of the type.
Q_DECLARE_METATYPE(kiosk::UiSettingsModel)
Q_DECLARE_METATYPE(kiosk::NotificationModel)
Q_DECLARE_METATYPE(kiosk::LogoChoice)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace kiosk {

// Failure output for QCOMPARE on the records.
char* toString(const UiSettingsModel& settings) {
    // QCOMPARE frees the returned text with delete[], which is why it is copied by qstrdup instead
    // of pointing into the temporary byte array. The arguments go into one arg call, so a percent
    // sign inside a setting is not taken for another placeholder. The logo is shown by its length
    // because the image text can be long.
    return qstrdup(QStringLiteral("{%1, %2, %3, logo %4 chars, %5, %6, %7}")
                       .arg(settings.primaryColor.name(QColor::HexArgb), settings.kioskAppName,
                            settings.kioskAppLogoFilename, QString::number(settings.logoImage.size()),
                            settings.trayIconMacos, settings.trayIconWindowsLight,
                            settings.trayIconWindowsDark)
                       .toUtf8()
                       .constData());
}

// The expiry is printed in UTC with milliseconds, so two records that differ by a fraction of a
// second, or were built in different zones, can be told apart in the failure output. An absent
// expiry prints as never.
char* toString(const NotificationModel& notification) {
    return qstrdup(QStringLiteral("{'%1', '%2', '%3', '%4', '%5', %6}")
                       .arg(notification.title, notification.body, notification.author, notification.url,
                            notification.urlLabel,
                            notification.expiresAt
                                ? notification.expiresAt->toUTC().toString(Qt::ISODateWithMs)
                                : QStringLiteral("never"))
                       .toUtf8()
                       .constData());
}

} // namespace kiosk

namespace {

// These texts are matched against the captured log, by prefix or by containment, so rewording a
// warning in the loader means changing it here too. The first two also tell settingsFile that the
// loader must return nothing at all.
const QString kCannotRead = QStringLiteral("Cannot read UI settings file");
const QString kCannotParse = QStringLiteral("Cannot parse UI settings file");
const QString kWrongType = QStringLiteral("Ignoring a UI settings value of the wrong type");
const QString kNotAColour =
    QStringLiteral("Ignoring the UI settings' primary_color, which is not a hex colour: ");

// The built-in branding, spelled out here rather than taken from the code under test.
UiSettingsModel builtIn() {
    // The initialisers follow the declaration order of the model's fields, which C++ requires for
    // designated initialisers. The colour has no fourth argument and is therefore fully opaque.
    return {
        .primaryColor = QColor(0x04, 0x65, 0xDA),
        .kioskAppName = QStringLiteral("Velbrook Kiosk"),
        .kioskAppLogoFilename = QString(),
        .logoImage = QString(),
        .trayIconMacos = QStringLiteral("assets/images/tray-icon-macos.png"),
        .trayIconWindowsLight = QStringLiteral("assets/images/tray-icon-light.ico"),
        .trayIconWindowsDark = QStringLiteral("assets/images/tray-icon-dark.ico"),
        .useColorTrayIcon = false,
    };
}

// Many rows pair one bad key with a good name. A result equal to this record proves that the bad
// key fell back while the name next to it was still read.
UiSettingsModel builtInNamed(const QString& name) {
    UiSettingsModel settings = builtIn();
    settings.kioskAppName = name;
    return settings;
}

// A custom folder of our own for the duration of a test.
class CustomFolder {
public:
    // The member m_dir is constructed before this body runs, so the temporary folder already
    // exists when its path is handed over.
    CustomFolder() { setCustomDirectoryPathForTesting(m_dir.path()); }
    // The override is dropped here, before m_dir is destroyed and deletes the folder, so the
    // custom directory never points at a removed path through this object.
    ~CustomFolder() { setCustomDirectoryPathForTesting(QString()); }
    // A copy would reset the shared override when it is destroyed, while the other object still
    // relies on it.
    CustomFolder(const CustomFolder&) = delete;
    CustomFolder& operator=(const CustomFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.json")); }
    // A null text leaves the file away.
    void writeSettings(const QByteArray& content) const {
        // Null and empty are different inputs: QByteArray() leaves no file, while QByteArray("")
        // is not null and creates a file of zero bytes. The rows for a missing and an empty file
        // depend on this.
        if (content.isNull())
            return;
        // The file is a local object, so it is flushed and closed on return and the loader sees
        // the complete content. Truncate matters on a second call, where a shorter text would
        // otherwise leave the tail of the longer one behind.
        QFile file(settingsPath());
        // A failed check in a helper records the test as failed and returns from the helper alone.
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
        QCOMPARE(file.write(content), content.size());
    }

private:
    QTemporaryDir m_dir;
};

// QCoro 0.8's waitFor never returns when the task throws, so failures end as none here.
template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task) {
    // The task is taken by value and so lives in this coroutine's frame for as long as it is
    // awaited. A thrown exception turns into an empty optional, which the callers detect with
    // QVERIFY before they read the result.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Counts the lines that contain the text, not its occurrences, so one warning counts once even if
// it repeats the text.
int countContaining(const QStringList& lines, const QString& text) {
    return int(
        std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); }));
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test of its
// own but supplies the rows for the slot with the same name, and initTestCase runs once before the
// others.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void hexColourTexts_data();
    void hexColourTexts();
    void shortToFullHexColor_data();
    void shortToFullHexColor();

    void settingsFile_data();
    void settingsFile();
    void settingsPathIsADirectory();
    void equalityIgnoresColorTrayIcon();
    void logoChoice_data();
    void logoChoice();
    void logoFileIsFixedInCustomFolder();

    void getUiSettingsReadsFileOnce_data();
    void getUiSettingsReadsFileOnce();

    void notificationDecoding_data();
    void notificationDecoding();
    void notificationExpiry_data();
    void notificationExpiry();
    void notificationId_data();
    void notificationId();

    void desktopInformationEquality();
};

void TestRecords::initTestCase() {
    // A zone away from UTC, so a date-time read as UTC instead of local time cannot pass unnoticed.
    qputenv("TZ", "America/New_York");
    // The C library caches the zone, so it has to be told to read TZ again after the variable
    // changed.
    tzset();
    // New York is four or five hours behind UTC all year. If the platform did not take up the
    // variable, the run stops here instead of letting the local-time rows pass by accident.
    QVERIFY2(QDateTime::currentDateTime().offsetFromUtc() != 0, "the tests need a local zone away from UTC");
}

// ---- Colour texts ----

void TestRecords::hexColourTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("colour"); // invalid for texts that are no colour

    // The alpha value is written out as 0xFF in the opaque rows because the comparison includes
    // alpha: a text without alpha digits must give a fully opaque colour.
    QTest::newRow("six digits") << "#0465DA" << true << QColor(0x04, 0x65, 0xDA, 0xFF);
    QTest::newRow("lower case") << "#0465da" << true << QColor(0x04, 0x65, 0xDA, 0xFF);
    QTest::newRow("three digits") << "#F00" << true << QColor(0xFF, 0x00, 0x00, 0xFF);
    // Short forms double each digit: F, 0, 0, 8 become FF, 00, 00, 88, with the last pair as
    // alpha.
    QTest::newRow("four digits: alpha last") << "#F008" << true << QColor(0xFF, 0x00, 0x00, 0x88);
    QTest::newRow("eight digits: alpha last") << "#FF000080" << true << QColor(0xFF, 0x00, 0x00, 0x80);
    // Four different channel values reveal a swapped order. QColor's own parser reads eight digits
    // with alpha first, which would give alpha 0x12 and red 0x34 in place of red 0x12 and alpha
    // 0x78.
    QTest::newRow("eight digits: channel order") << "#12345678" << true << QColor(0x12, 0x34, 0x56, 0x78);
    // QColor itself accepts names such as this one, so handing the text to it without a check of
    // the form would let the name through.
    QTest::newRow("colour name") << "red" << false << QColor();
    QTest::newRow("not hex digits") << "#GG0000" << false << QColor();
    QTest::newRow("without #") << "FF0000" << false << QColor();
    QTest::newRow("five digits") << "#12345" << false << QColor();
    QTest::newRow("seven digits") << "#1234567" << false << QColor();
    // Nine digits are a legal form for QColor, with three digits per channel, but not for these
    // settings.
    QTest::newRow("nine digits") << "#123456789" << false << QColor();
    QTest::newRow("# only") << "#" << false << QColor();
    QTest::newRow("empty") << "" << false << QColor();
    // In many regular expression dialects a dollar sign also matches just before a final line
    // break, so a pattern anchored that way would accept this text.
    QTest::newRow("trailing line break") << "#FFF\n" << false << QColor();
    QTest::newRow("leading space") << " #FFF" << false << QColor();
    QTest::newRow("two #") << "##FFF" << false << QColor();
}

void TestRecords::hexColourTexts() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QColor, colour);

    QCOMPARE(isValidHex(text), valid);
    // The conversion is called for refused texts too: it has to return an invalid colour for them
    // and not some fallback colour.
    const QColor actual = hexToColor(text);
    QCOMPARE(actual.isValid(), colour.isValid());
    // The channel values are compared for accepted texts alone, since an invalid colour has no
    // meaningful channels.
    if (valid)
        QCOMPARE(actual.rgba(), colour.rgba());
}

void TestRecords::shortToFullHexColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("full");

    QTest::newRow("three") << "#0AF"
                           << "#00AAFF";
    QTest::newRow("four") << "#0AF8"
                          << "#00AAFF88";
    QTest::newRow("six unchanged") << "#0465DA"
                                   << "#0465DA";
    QTest::newRow("eight unchanged") << "#FF000080"
                                     << "#FF000080";
    // This helper expands text and does not validate it: a missing # is added, whereas isValidHex
    // refuses a text without one.
    QTest::newRow("without #") << "0AF"
                               << "#00AAFF";
}

void TestRecords::shortToFullHexColor() {
    QFETCH(QString, text);
    QFETCH(QString, full);
    // The namespace is needed because the test slot has the same name. Inside the class the plain
    // name finds the slot first and hides the free function.
    QCOMPARE(kiosk::shortToFullHexColor(text), full);
}

// ---- Settings file ----

void TestRecords::settingsFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<UiSettingsModel>("expected");
    QTest::addColumn<QString>("warning"); // the one warning expected, or none at all

    const QString none;
    QTest::newRow("no file") << QByteArray() << builtIn() << kCannotRead;
    QTest::newRow("empty object") << QByteArray("{}") << builtIn() << none;

    // Each value differs from the built-in one, so a key that is not read shows up as a
    // difference. The tray icon paths stay at their defaults because the loader does not take them
    // from the file.
    UiSettingsModel everyKey = builtIn();
    everyKey.primaryColor = QColor(0x11, 0x22, 0x33);
    everyKey.kioskAppName = QStringLiteral("Acme Apps");
    everyKey.kioskAppLogoFilename = QStringLiteral("acme.svg");
    everyKey.logoImage = QStringLiteral("iVBORw0KGgo=");
    everyKey.useColorTrayIcon = true;
    QTest::newRow("every key") << QByteArray(R"({"primary_color": "#112233", "kiosk_app_name": "Acme Apps",
        "kiosk_app_logo_filename": "acme.svg", "logo_image": "iVBORw0KGgo=", "use_color_tray_icon": true})")
                               << everyKey << none;

    // An explicit null counts as an absent key and gives no warning, unlike a value of the wrong
    // type.
    QTest::newRow("nulls take the defaults")
        << QByteArray(R"({"primary_color": null, "kiosk_app_name": null, "kiosk_app_logo_filename": null,
            "logo_image": null, "use_color_tray_icon": null})")
        << builtIn() << none;
    QTest::newRow("tray icon paths are not read")
        << QByteArray(R"({"tray_icon_macos": "/tmp/x.png", "tray_icon_windows_light": "/tmp/l.ico",
            "tray_icon_windows_dark": "/tmp/d.ico"})")
        << builtIn() << none;
    QTest::newRow("unknown keys ignored")
        << QByteArray(R"({"colour": "#F00", "name": "Other"})") << builtIn() << none;

    // The name is set as well, which shows that a colour accepted in its short form does not
    // disturb the other keys.
    UiSettingsModel translucentRed = builtInNamed(QStringLiteral("Acme"));
    translucentRed.primaryColor = QColor(0xFF, 0x00, 0x00, 0x88);
    QTest::newRow("short hex with alpha")
        << QByteArray(R"({"primary_color": "#F008", "kiosk_app_name": "Acme"})") << translucentRed << none;

    // The rejected text is part of the expected warning. For red the file reads {"kiosk_app_name":
    // "Acme", "primary_color": "red"} and the warning must begin with the prefix followed by red.
    // The empty text is present but no colour, so it warns too.
    for (const char* colour : {"red", "#GG0000", "FF0000", ""})
        QTest::addRow("colour text %s falls back alone", colour)
            << QByteArray(R"({"kiosk_app_name": "Acme", "primary_color": ")") + colour + "\"}"
            << builtInNamed(QStringLiteral("Acme")) << kNotAColour + QString::fromLatin1(colour);

    // Each wrongly typed key falls back on its own while the name beside it is still read.
    for (const char* key : {"primary_color", "kiosk_app_logo_filename", "logo_image"})
        QTest::addRow("%s not a text", key)
            << QByteArray(R"({"kiosk_app_name": "Acme", ")") + key + R"(": 255})"
            << builtInNamed(QStringLiteral("Acme")) << kWrongType;
    // Here the name is the broken key, so the logo data serves as the proof that the rest is still
    // read.
    QTest::newRow("kiosk_app_name not a text")
        << QByteArray(R"({"kiosk_app_name": ["Acme"], "logo_image": "AA=="})") <<
        [] {
            UiSettingsModel settings = builtIn();
            settings.logoImage = QStringLiteral("AA==");
            return settings;
        }()
        << kWrongType;
    // The text "true" is not converted to a flag. The flag keeps its default of false and a
    // warning is logged.
    QTest::newRow("use_color_tray_icon not a flag")
        << QByteArray(R"({"kiosk_app_name": "Acme", "use_color_tray_icon": "true"})")
        << builtInNamed(QStringLiteral("Acme")) << kWrongType;

    // Zero bytes can be read but are no JSON document, so this is a parse failure and not a read
    // failure.
    QTest::newRow("empty file") << QByteArray("") << builtIn() << kCannotParse;
    QTest::newRow("syntax error") << QByteArray(R"({"kiosk_app_name": "Acme")") << builtIn() << kCannotParse;
    // The byte 0xFF cannot occur in UTF-8. The whole file is refused instead of a damaged name
    // being taken over.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"kiosk_app_name\": \"Ac\xff\"}") << builtIn()
                                   << kCannotParse;
    QTest::newRow("root is a list") << QByteArray(R"([{"kiosk_app_name": "Acme"}])") << builtIn()
                                    << kCannotParse;
    // A complete object followed by more content is refused as a whole, so the name in the first
    // object must not be used.
    QTest::newRow("trailing content")
        << QByteArray(R"({"kiosk_app_name": "Acme"} {})") << builtIn() << kCannotParse;
}

void TestRecords::settingsFile() {
    QFETCH(QByteArray, content);
    QFETCH(UiSettingsModel, expected);
    QFETCH(QString, warning);

    // The file is written before the capture starts, so the records hold what the load itself
    // logs.
    CustomFolder folder;
    folder.writeSettings(content);
    LogCapture log;

    const std::optional<UiSettingsModel> settings = getUiSettingsFromFile();
    // The file is unusable exactly when reading or parsing it failed.
    QCOMPARE(settings.has_value(), warning != kCannotRead && warning != kCannotParse);
    // An unusable file gives an empty optional, and the defaults are put in here, at the caller.
    // This way the failing rows also check that defaultUiSettingsData equals the hand-written
    // record.
    const UiSettingsModel actual = settings.value_or(defaultUiSettingsData());
    QCOMPARE(actual, expected);
    // The flag needs its own comparison because the equality operator of the model leaves it out.
    QCOMPARE(actual.useColorTrayIcon, expected.useColorTrayIcon);

    const QStringList warnings = log.messages();
    // An empty expectation means complete silence: a stray warning for a valid file is a failure
    // too.
    if (warning.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    } else {
        QCOMPARE(warnings.size(), 1);
        // Only the beginning is compared, since the message may carry further details after the
        // expected text.
        QVERIFY2(warnings.first().startsWith(warning), qPrintable(warnings.first()));
        // The reason travels with the warning: an attached error, or the rejected colour text itself.
        QVERIFY2(log.records().front().error || warning.startsWith(kNotAColour),
                 qPrintable(warnings.first()));
    }
}

void TestRecords::settingsPathIsADirectory() {
    CustomFolder folder;
    // The path exists but cannot be opened as a file. The loader must report this as unreadable
    // and return nothing, just as for a missing file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("settings.json")));
    LogCapture log;

    QVERIFY(!getUiSettingsFromFile().has_value());
    QCOMPARE(countContaining(log.messages(), kCannotRead), 1);
}

void TestRecords::equalityIgnoresColorTrayIcon() {
    UiSettingsModel colourIcon = builtIn();
    colourIcon.useColorTrayIcon = true;
    QCOMPARE(colourIcon, builtIn());

    UiSettingsModel otherColour = builtIn();
    // The alpha value is 0xFE where the built-in colour has 0xFF, the smallest possible step, so
    // equality must take the exact colour into account.
    otherColour.primaryColor = QColor(0x04, 0x65, 0xDA, 0xFE);
    QVERIFY(!(otherColour == builtIn()));
}

void TestRecords::logoChoice_data() {
    QTest::addColumn<QString>("logoImage");
    QTest::addColumn<QString>("logoFilename");
    QTest::addColumn<LogoChoice>("choice");

    QTest::newRow("nothing set") << ""
                                 << "" << LogoChoice::builtIn;
    QTest::newRow("svg name") << ""
                              << "logo.svg" << LogoChoice::customSvg;
    // The suffix is compared without regard to case, so Logo.SVG is still treated as SVG.
    QTest::newRow("svg name in capitals") << ""
                                          << "Logo.SVG" << LogoChoice::customSvg;
    QTest::newRow("png name") << ""
                              << "logo.png" << LogoChoice::customRaster;
    // The dot belongs to the suffix. A name that merely ends in the letters svg is taken as a
    // raster image.
    QTest::newRow("svg without dot") << ""
                                     << "logosvg" << LogoChoice::customRaster;
    // Embedded image data has priority: as long as it is not empty, the file name plays no part in
    // the choice.
    QTest::newRow("image data wins over svg name") << "iVBORw0KGgo="
                                                   << "logo.svg" << LogoChoice::base64Image;
    QTest::newRow("image data wins over nothing") << "iVBORw0KGgo="
                                                  << "" << LogoChoice::base64Image;
}

void TestRecords::logoChoice() {
    QFETCH(QString, logoImage);
    QFETCH(QString, logoFilename);
    QFETCH(LogoChoice, choice);

    UiSettingsModel settings = builtIn();
    settings.logoImage = logoImage;
    settings.kioskAppLogoFilename = logoFilename;
    QCOMPARE(settings.logoChoice(), choice);
}

void TestRecords::logoFileIsFixedInCustomFolder() {
    CustomFolder folder;
    // The name tries to leave the folder with parent steps. It still decides the format by its
    // suffix, but must not influence the path checked below.
    folder.writeSettings(R"({"kiosk_app_logo_filename": "../../etc/passwd.svg"})");

    const std::optional<UiSettingsModel> settings = getUiSettingsFromFile();
    QVERIFY(settings);
    QCOMPARE(settings->logoChoice(), LogoChoice::customSvg);
    // The name only tells the format; the file is always the same one in the custom folder.
    QCOMPARE(getLogoFilePath(), QDir(folder.path()).filePath(QStringLiteral("logo_image")));
}

// ---- The session's cached settings ----

void TestRecords::getUiSettingsReadsFileOnce_data() {
    QTest::addColumn<QByteArray>("first"); // null: no file at the first call
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("file present") << QByteArray(R"({"kiosk_app_name": "First"})") << "First";
    QTest::newRow("file missing") << QByteArray() << "Velbrook Kiosk";
}

void TestRecords::getUiSettingsReadsFileOnce() {
    QFETCH(QByteArray, first);
    QFETCH(QString, expectedName);

    CustomFolder folder;
    folder.writeSettings(first);
    // The configuration is declared before both API objects, so it is destroyed after them.
    MockAppConfigurationService configuration;
    OrbidServerApi api(configuration);
    LogCapture log;

    // The first call loads the file and fixes the result for this API object. With no file the
    // defaults are the result, and they are kept in the same way.
    const std::optional<UiSettingsModel> initial = QCoro::waitFor(settle(api.getUiSettings()));
    QVERIFY(initial);
    QCOMPARE(initial->kioskAppName, expectedName);

    // The file now exists in both rows, so a second read would give the name Second. The unchanged
    // record proves that the cached one was returned, even where the first load had failed.
    folder.writeSettings(R"({"kiosk_app_name": "Second"})");
    const std::optional<UiSettingsModel> again = QCoro::waitFor(settle(api.getUiSettings()));
    QVERIFY(again);
    QCOMPARE(*again, *initial);
    // With no file, one warning after two calls shows that the failed read was not repeated.
    QCOMPARE(countContaining(log.messages(), kCannotRead), first.isNull() ? 1 : 0);

    // A new session (a new run) does read the changed file.
    OrbidServerApi nextRun(configuration);
    const std::optional<UiSettingsModel> next = QCoro::waitFor(settle(nextRun.getUiSettings()));
    QVERIFY(next);
    QCOMPARE(next->kioskAppName, QStringLiteral("Second"));
}

// ---- Notifications ----

void TestRecords::notificationDecoding_data() {
    QTest::addColumn<QString>("jsonMessage");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<NotificationModel>("expected");

    // One moment serves several rows: 14:00 at +02:00 is the same instant as 12:00 UTC.
    const QDateTime noonUtc(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("every key")
        << R"({"title": "Restart", "body": "Please restart today.", "author": "IT Desk",
              "url": "https://help.example.com", "url_label": "Help", "expires_at": "2030-01-01T12:00:00Z"})"
        << true
        << NotificationModel{
               "Restart", "Please restart today.", "IT Desk", "https://help.example.com", "Help", noonUtc};
    QTest::newRow("texts trimmed")
        << "{\"title\": \"  Restart\\n\", \"body\": \"\\tPlease restart.  \", \"author\": \" IT \", "
           "\"url\": \" https://help.example.com \", \"url_label\": \"\\u00a0Help \"}"
        << true
        << NotificationModel{"Restart", "Please restart.", "IT", "https://help.example.com", "Help", {}};
    QTest::newRow("no keys") << "{}" << true << NotificationModel{};
    // Null is accepted and means the same as a missing key, for texts and for the expiry alike.
    QTest::newRow("nulls") << R"({"title": null, "body": null, "url": null, "expires_at": null})" << true
                           << NotificationModel{};
    QTest::newRow("offset zone") << R"({"expires_at": "2030-01-01T14:00:00+02:00"})" << true
                                 << NotificationModel{.expiresAt = noonUtc};
    QTest::newRow("fraction of a second") << R"({"expires_at": "2030-01-01T12:00:00.250Z"})" << true
                                          << NotificationModel{.expiresAt = noonUtc.addMSecs(250)};
    // Noon without a zone means noon on the device. In the New York zone set at the start that is
    // 17:00 UTC in January, five hours away from a reading as UTC.
    QTest::newRow("no zone is local time")
        << R"({"expires_at": "2030-01-01T12:00:00"})" << true
        << NotificationModel{.expiresAt = QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::LocalTime)};

    QTest::newRow("not JSON") << R"({"title": "Restart")" << false << NotificationModel{};
    QTest::newRow("empty text") << "" << false << NotificationModel{};
    QTest::newRow("list") << R"([{"title": "Restart"}])" << false << NotificationModel{};
    QTest::newRow("text") << R"("Restart")" << false << NotificationModel{};
    // One bad value rejects the complete notification, even though the title is valid. This is
    // stricter than the settings file, where a bad key falls back alone.
    QTest::newRow("expiry not a date")
        << R"({"title": "Restart", "expires_at": "tomorrow"})" << false << NotificationModel{};
    QTest::newRow("expiry month 13") << R"({"expires_at": "2030-13-01T12:00:00Z"})" << false
                                     << NotificationModel{};
    // A number is refused as such and not interpreted as a count of seconds.
    QTest::newRow("expiry a number") << R"({"expires_at": 1893499200})" << false << NotificationModel{};
    QTest::newRow("title a number") << R"({"title": 5})" << false << NotificationModel{};
}

void TestRecords::notificationDecoding() {
    QFETCH(QString, jsonMessage);
    QFETCH(bool, valid);
    QFETCH(NotificationModel, expected);

    if (!valid) {
        // The exception type is part of the contract: whatever is wrong with the message, decoding
        // must end in this one type.
        QVERIFY_THROWS_EXCEPTION(InvalidNotificationException, NotificationModel::fromJson(jsonMessage));
        return;
    }
    const NotificationModel notification = NotificationModel::fromJson(jsonMessage);
    QCOMPARE(notification, expected);
    // Equality of QDateTime compares the instants, so noon UTC and its local equivalent are equal
    // there. The check for local time therefore has to be made separately.
    if (notification.expiresAt)
        QCOMPARE(notification.expiresAt->timeSpec(), Qt::LocalTime);
}

void TestRecords::notificationExpiry_data() {
    QTest::addColumn<std::optional<qint64>>("expiresInMs"); // relative to now; none: no expiry
    QTest::addColumn<bool>("expired");

    // The boundary belongs to the valid side: a notification expires strictly after its moment, so
    // a difference of 0 ms is not expired while one of -1 ms is.
    QTest::newRow("expires exactly now") << std::optional<qint64>(0) << false;
    QTest::newRow("expired a second ago") << std::optional<qint64>(-1000) << true;
    QTest::newRow("expired a millisecond ago") << std::optional<qint64>(-1) << true;
    QTest::newRow("expires later") << std::optional<qint64>(60'000) << false;
    QTest::newRow("no expiry") << std::optional<qint64>() << false;
}

void TestRecords::notificationExpiry() {
    QFETCH(std::optional<qint64>, expiresInMs);
    QFETCH(bool, expired);

    // The clock is read once, and the same value is used for the expiry and for the question. A
    // second reading could be a millisecond later and tip the row for exactly now.
    const QDateTime now = QDateTime::currentDateTime();
    NotificationModel notification;
    if (expiresInMs)
        // In another zone than now: the moments are compared, not the clock readings.
        notification.expiresAt = now.addMSecs(*expiresInMs).toUTC();
    QCOMPARE(notification.isExpiredAt(now), expired);
}

void TestRecords::notificationId_data() {
    QTest::addColumn<qint64>("messageId");
    QTest::addColumn<bool>("fits");

    // The limits are kept as 64-bit values, so max + 1 gives 2147483648 and does not overflow.
    constexpr qint64 max = std::numeric_limits<qint32>::max();
    constexpr qint64 min = std::numeric_limits<qint32>::min();
    QTest::newRow("zero") << qint64(0) << true;
    QTest::newRow("largest") << max << true;
    QTest::newRow("smallest") << min << true;
    QTest::newRow("one above") << max + 1 << false;
    QTest::newRow("one below") << min - 1 << false;
    // The low 32 bits of 2^40 are all zero, so plain truncation would give the acceptable-looking
    // id 0.
    QTest::newRow("2^40") << (qint64(1) << 40) << false;
}

void TestRecords::notificationId() {
    QFETCH(qint64, messageId);
    QFETCH(bool, fits);

    // The result is widened before the comparison, so both sides have 64 bits and a lost high part
    // could not go unnoticed.
    if (fits)
        QCOMPARE(qint64(checkedNotificationId(messageId)), messageId);
    else
        QVERIFY_THROWS_EXCEPTION(InvalidNotificationException, checkedNotificationId(messageId));
}

// ---- Device information ----

void TestRecords::desktopInformationEquality() {
    DesktopInformationModel model{.boosterAddresses = {QStringLiteral("b1.example.com:20015")},
                                  .serverAddress = QStringLiteral("mdm.example.com:20015"),
                                  .clientName = QStringLiteral("mac-01"),
                                  .lastSuccessfulConnection = QDateTime::fromSecsSinceEpoch(1'700'000'000)};
    DesktopInformationModel sameMomentInUtc = model;
    // The same instant in another time spec must count as equal, so equality rests on the moment
    // and not on how it is written.
    sameMomentInUtc.lastSuccessfulConnection = model.lastSuccessfulConnection->toUTC();
    QCOMPARE(sameMomentInUtc, model);

    DesktopInformationModel neverConnected = model;
    // A device that has never connected differs from one that has, so the presence of the time is
    // compared as well as its value.
    neverConnected.lastSuccessfulConnection.reset();
    QVERIFY(!(neverConnected == model));
    DesktopInformationModel otherBooster = model;
    otherBooster.boosterAddresses.append(QStringLiteral("b2.example.com:20015"));
    QVERIFY(!(otherBooster == model));
}

// The generated main creates a QCoreApplication without a GUI. The application object is needed by
// the event loops that waitFor runs.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
