// The headless verification run, end to end: the real kiosk executable against the daemon simulator.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// With KIOSK_BIN_DIR unset the path collapses to "/" plus the name, so the variable must be set
// before the test runs.
QString binary(const char* name) {
    return qEnvironmentVariable("KIOSK_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

QString plistWithPort(quint16 port) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>kioskPort</key><integer>%1</integer></dict></plist>\n")
        .arg(port);
}

} // namespace

class TestVerifyRun : public QObject {
    Q_OBJECT

private slots:
    void verify_data();
    void verify();
};

// An empty expectedLine marks a silent row, which verify() reads as "no console output and no
// outcome in the log". The exit code is still checked there, so the silent run without a daemon
// must return 1 just like the noisy one.
void TestVerifyRun::verify_data() {
    QTest::addColumn<bool>("daemonRunning");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("no daemon")
        << false << QStringList{QStringLiteral("--verify")} << 1
        << QStringLiteral(
               "SEVERE Kiosk - [main] Could not send verify command: Exception: failed to connect to orbid");
    QTest::newRow("daemon") << true << QStringList{QStringLiteral("--verify")} << 0
                            << QStringLiteral("INFO Kiosk - [main] Verify command sent");
    QTest::newRow("short form") << true << QStringList{QStringLiteral("-verify")} << 0
                                << QStringLiteral("INFO Kiosk - [main] Verify command sent");
    QTest::newRow("silent") << true << QStringList{QStringLiteral("--verify"), QStringLiteral("--silent")}
                            << 0 << QString();
    QTest::newRow("silent, no daemon")
        << false << QStringList{QStringLiteral("-silent"), QStringLiteral("-verify")} << 1 << QString();
}

void TestVerifyRun::verify() {
    QFETCH(bool, daemonRunning);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedLine);

    QTemporaryDir home;
    QProcess daemon;
    quint16 port = 1; // nothing listens on a privileged port here
    if (daemonRunning) {
        daemon.start(binary("orbid-sim"), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(daemon.waitForStarted());
        QRegularExpressionMatch match;
        // The port is chosen at run time, so it is read back from the simulator's output:
        // "kiosk=50123" yields 50123. Using peek rather than read leaves the bytes buffered,
        // because the verifyReq check at the end searches the same output again.
        QVERIFY(QTest::qWaitFor(
            [&] {
                match = QRegularExpression(QStringLiteral("kiosk=(\\d+)"))
                            .match(QString::fromUtf8(daemon.peek(4096)));
                return match.hasMatch();
            },
            10000));
        port = match.captured(1).toUShort();
    }
    const QString plist = home.filePath(QStringLiteral("orbid.plist"));
    QFile file(plist);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plistWithPort(port).toUtf8());
    // Closing flushes the plist to disk before the kiosk process is started and pointed at it.
    file.close();

    // No display of any kind: the run must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Moving HOME into the temporary directory gives each row a fresh log, so the checks below
    // cannot match lines left by an earlier run.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("VELBROOK_ORBID_PLIST"), plist);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited platform choice such as offscreen would hide a dependency on a display, so it
    // is removed too.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess kiosk;
    kiosk.setProcessEnvironment(environment);
    kiosk.start(binary("velbrook-kiosk"), arguments);
    QVERIFY(kiosk.waitForFinished(20000));
    const QString console = QString::fromUtf8(kiosk.readAllStandardOutput());
    // Checked before the exit code, which is only meaningful after a normal exit.
    QCOMPARE(kiosk.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kiosk.exitCode(), exitCode);

    QFile log(home.filePath(QStringLiteral("Library/Application Support/Velbrook/kiosk.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    // Holds for every row, silent ones included, and ties the run to the plist written above:
    // without a daemon the log must name localhost:1.
    QVERIFY(logText.contains(QStringLiteral("[ORBID] Connecting to orbid at localhost:%1").arg(port)));
    if (expectedLine.isEmpty()) {
        QVERIFY(console.isEmpty());
        QVERIFY(!logText.contains(QStringLiteral("Verify command sent")));
        QVERIFY(!logText.contains(QStringLiteral("Could not send verify command")));
    } else {
        QVERIFY2(logText.contains(expectedLine), qPrintable(logText));
        QVERIFY(console.contains(expectedLine));
    }
    if (daemonRunning) {
        // The simulator logs every message it receives.
        QVERIFY(QTest::qWaitFor([&] { return daemon.peek(1 << 16).contains("verifyReq"); }, 5000));
        daemon.kill();
        // Reaps the killed process so that the QProcess is not destroyed while its child is still
        // running.
        daemon.waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TestVerifyRun)
#include "tst_verify_run.moc"
