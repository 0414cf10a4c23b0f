// The kiosk's start as its host runs it, in this process: the window loads while the event loop
// runs on, so the host may call the app before the window is there.
#include "common/host_started_kiosk.h"

#include <QApplication>
#include <QQuickWindow>
#include <QTest>

using namespace kiosk;

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void aShowRequestBeforeTheWindowIsReadyIsCarriedOut();
};

void TestStartUp::aShowRequestBeforeTheWindowIsReadyIsCarriedOut() {
    test::HostStartedKiosk kiosk;
    QVERIFY(kiosk.start());
    // A second launch asks while the window's QML still loads.
    QCOMPARE(startedKioskWindow(), nullptr);
    kiosk.channel.invokeAppMethod(QStringLiteral("showMainWindow"));

    QQuickWindow* window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = startedKioskWindow()) != nullptr, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));
    TestStartUp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
