// The kiosk started as its host starts it and never shown, which is how it spends most of its
// life: once the catalogue has loaded, nothing may wake the process periodically.
#include "common/host_started_kiosk.h"

#include <QApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace kiosk;

namespace {

// Counts the timer events the main thread delivers, per receiver, while counting is on. Every
// animation clock, QTimer and polling loop on the main thread reaches its object this way.
class TimerCountingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (counting && event->type() == QEvent::Timer)
            ++timerEvents[describe(receiver)];
        return QApplication::notify(receiver, event);
    }

    bool counting = false;
    QHash<QString, int> timerEvents;

private:
    static QString describe(QObject* receiver) {
        QString text = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(receiver->objectName());
        if (receiver->parent())
            text += QStringLiteral(" in ") + QString::fromLatin1(receiver->parent()->metaObject()->className());
        return text;
    }
};

QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

class TestHiddenKiosk : public QObject {
    Q_OBJECT

private slots:
    void nothingWakesANeverShownKiosk();
};

void TestHiddenKiosk::nothingWakesANeverShownKiosk() {
    test::HostStartedKiosk kiosk;
    QVERIFY(kiosk.start());

    QQuickWindow* window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = startedKioskWindow()) != nullptr, 20000);
    QQuickItem* grid = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((grid = findItem(window->contentItem(), QStringLiteral("filesetGrid"))) != nullptr
                                 && grid->property("count").toInt() > 0,
                             20000);
    QVERIFY(!window->isVisible());

    // Kept as sleeps: the test counts what fires over a stretch of wall-clock time. What start-up
    // set going once (image fades, the first log flush) has ended after the first.
    QTest::qWait(1000);
    auto* application = static_cast<TimerCountingApplication*>(QCoreApplication::instance());
    application->counting = true;
    QTest::qWait(3000);
    application->counting = false;

    // A single late one-shot timer is no periodic work; anything that fires again is.
    QStringList periodic;
    for (auto it = application->timerEvents.cbegin(); it != application->timerEvents.cend(); ++it) {
        if (it.value() > 1)
            periodic << QStringLiteral("%1: %2 timer events").arg(it.key()).arg(it.value());
    }
    QVERIFY2(periodic.isEmpty(), qPrintable(periodic.join(u"; ")));
}

int main(int argc, char* argv[]) {
    TimerCountingApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));
    TestHiddenKiosk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidden_kiosk.moc"
