// One kiosk per user: the built executable launched as separate processes sharing one runtime
// folder, each with a HOME of its own.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString anotherInstanceLine = QStringLiteral("[Velbrook Kiosk] Another instance is running, quitting");
const QString showRequestedLine = QStringLiteral("[Velbrook Kiosk] Show window requested by another launch");
// Logged by the app when the host's call crosses the channel (the configuration below records FINE).
const QString showReachedAppLine = QStringLiteral("FINE Kiosk - [native] Call from the host: showMainWindow");
// Logged by the app's handler as it brings its window forward.
const QString windowShownLine = QStringLiteral("INFO Kiosk - [main] Showing the window at the host's request");

// Finer logging than the default, and a daemon port where nothing listens.
const QByteArray configuration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict><key>kioskPort</key><integer>1</integer>"
    "<key>debugLevel</key><integer>50</integer></dict></plist>\n";

// One run of velbrook-kiosk with a HOME of its own.
struct Launch {
    QTemporaryDir home;
    QProcess process;

    // headless: no display at all, as for a verification run.
    void start(const QString& runtimeDir, const QString& plist, const QStringList& arguments, bool headless = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        environment.insert(QStringLiteral("VELBROOK_ORBID_PLIST"), plist);
        if (headless) {
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/velbrook-kiosk"), arguments);
    }

    // The app's log as its console shows it at once (the log file is written in chunks).
    QString logText() {
        collect();
        return m_stdout;
    }
    // The host's own lines.
    QStringList stderrLines() {
        collect();
        return m_stderr.split(QLatin1Char('\n'));
    }
    // The app sets up its log folder as it starts.
    bool appStarted() const { return QDir(home.filePath(QStringLiteral("Library/Application Support/Velbrook"))).exists(); }

    ~Launch() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

private:
    void collect() {
        m_stdout += QString::fromUtf8(process.readAllStandardOutput());
        m_stderr += QString::fromUtf8(process.readAllStandardError());
    }

    QString m_stdout;
    QString m_stderr;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondLaunch_data();
    void secondLaunch();
    void staleSocketIsReplaced();
    void socketIsPrivate();

private:
    // Starts the first kiosk and waits until it listens.
    bool startFirst(Launch& first);
    QString socketPath() const {
        return m_runtimeDir->path() + QStringLiteral("/com.velbrook.kiosk2.") + QString::number(geteuid());
    }

    std::unique_ptr<QTemporaryDir> m_runtimeDir;
    QString m_plist;
};

void TestSingleInstance::init() {
    m_runtimeDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtimeDir->isValid());
    QVERIFY(QFile::setPermissions(m_runtimeDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_plist = m_runtimeDir->filePath(QStringLiteral("orbid.plist"));
    QFile file(m_plist);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(configuration);
}

void TestSingleInstance::cleanup() {
    m_runtimeDir.reset();
}

bool TestSingleInstance::startFirst(Launch& first) {
    first.start(m_runtimeDir->path(), m_plist, {});
    if (!first.process.waitForStarted())
        return false;
    // The socket is in place before the app starts; a request is read by the event loop once the
    // app has set up its log and started its daemon session.
    return QTest::qWaitFor(
        [&] { return QFile::exists(socketPath()) && first.logText().contains("[ORBID] Connecting to orbid"); }, 20000);
}

void TestSingleInstance::secondLaunch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("asksFirstInstance");

    QTest::newRow("normal launch") << QStringList{} << 0 << true;
    QTest::newRow("silent launch") << QStringList{QStringLiteral("--silent")} << 0 << true;
    // A verification run goes on with its own work: with no daemon it fails after its time limit.
    QTest::newRow("--verify") << QStringList{QStringLiteral("--verify")} << 1 << false;
    QTest::newRow("-verify") << QStringList{QStringLiteral("-verify")} << 1 << false;
}

void TestSingleInstance::secondLaunch() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, asksFirstInstance);

    Launch first;
    QVERIFY2(startFirst(first), qPrintable(first.stderrLines().join('\n')));

    Launch second;
    const bool verifyRun = exitCode != 0;
    second.start(m_runtimeDir->path(), m_plist, arguments, verifyRun);
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), exitCode);
    QCOMPARE(second.stderrLines().contains(anotherInstanceLine), asksFirstInstance);

    if (asksFirstInstance) {
        // The duplicate quits before its app starts.
        QVERIFY(!second.appStarted());
        QCOMPARE(second.logText(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(first.stderrLines().contains(showRequestedLine), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(first.logText().contains(showReachedAppLine), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(first.logText().contains(windowShownLine), qPrintable(first.logText()), 10000);
    } else {
        QVERIFY2(second.logText().contains(QStringLiteral("Could not send verify command")), qPrintable(second.logText()));
        // The verification run ended after its time limit: a request made as it started would have
        // reached the first instance, and its lines the pipe, long before. Read what is there.
        QCoreApplication::processEvents();
        QVERIFY(!first.stderrLines().contains(showRequestedLine));
        QVERIFY(!first.logText().contains(showReachedAppLine));
        QVERIFY(!first.logText().contains(windowShownLine));
    }
    QCOMPARE(first.process.state(), QProcess::Running);
}

void TestSingleInstance::staleSocketIsReplaced() {
    // A crashed kiosk leaves its socket file behind with nobody accepting on it.
    const QByteArray path = QFile::encodeName(socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(socketPath()));

    Launch first;
    QVERIFY2(startFirst(first), qPrintable(first.stderrLines().join('\n')));
    QVERIFY(!first.stderrLines().contains(anotherInstanceLine));
    QVERIFY2(!first.stderrLines().join('\n').contains(QStringLiteral("without the single-instance check")),
             qPrintable(first.stderrLines().join('\n')));

    Launch second;
    second.start(m_runtimeDir->path(), m_plist, {});
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitCode(), 0);
    QVERIFY(second.stderrLines().contains(anotherInstanceLine));
    QTRY_VERIFY_WITH_TIMEOUT(first.stderrLines().contains(showRequestedLine), 10000);
}

void TestSingleInstance::socketIsPrivate() {
    Launch first;
    QVERIFY2(startFirst(first), qPrintable(first.stderrLines().join('\n')));

    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(socketPath()).constData(), &status), 0);
    QVERIFY(S_ISSOCK(status.st_mode));
    QCOMPARE(status.st_uid, geteuid());
    QCOMPARE(status.st_mode & 0777, mode_t(0700));

    if (geteuid() != 0)
        return; // only root can act as another user; the mode above is what keeps them out
    // Another user who can reach the folder still cannot connect to the socket itself.
    QVERIFY(QFile::setPermissions(m_runtimeDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                            QFile::ExeGroup | QFile::ExeOther));
    const QByteArray path = QFile::encodeName(socketPath());
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only async-signal-safe calls in the child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            ::_exit(0);
        ::_exit(errno == EACCES ? 1 : 3);
    }
    int childStatus = 0;
    QCOMPARE(::waitpid(child, &childStatus, 0), child);
    QVERIFY(WIFEXITED(childStatus));
    QCOMPARE(WEXITSTATUS(childStatus), 1); // refused for lack of permission
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
