#pragma once

// The kiosk's QML on an offscreen window, with the service registry, for UI tests.
//
//   FakeServerApi api;                                        // the screens' server, in memory
//   UiFixture ui(api);                                        // rule-level screen tests
//   SimProcess sim(UiFixture::simArguments(catalogueFile));   // or a real daemon stand-in
//   UiFixture ui(&sim);                                       // and a real session, connected to it
//   QQuickItem* home = ui.loadApp();                          // the whole frame, home page included
//   QTest::mouseClick(ui.window(), Qt::LeftButton, {}, ui.centreOf("action-501"));
//   QTRY_COMPARE(ui.find<QQuickItem>("snackBarText")->property("text"), ...);
//
// Without a simulator the session stays unconnected (its port is closed), which suits widget tests.
// Any warning of the QML engine (a broken binding, a missing property) fails the running test when
// the fixture goes; a test that provokes one on purpose takes it with takeQmlWarnings().

#include "api/desktop/orbid_server_api.h"
#include "common/fake_server_api.h"
#include "common/sim_process.h"
#include "services/app_configuration/mock_app_configuration_service.h"
#include "services/local_notification/local_notifications_service.h"
#include "services/openurl/open_url_service.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/registry/service_registry.h"

#include <QPointF>
#include <QSize>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <utility>

namespace kiosk::test {

// Records the links the screens open; a link that is listed in refused fails to open.
class RecordingOpenUrlService : public OpenUrlService {
public:
    QCoro::Task<> openUrl(QString url) override;

    QStringList opened;
    QStringList refused;
};

// Desktop notifications kept in memory: what was posted and withdrawn, and clicks on demand.
class RecordingNotificationsService : public LocalNotificationsService {
public:
    QCoro::Task<> init(ClickHandler onClick) override;
    QCoro::Task<> showNotification(qint64 id, QString title, QString body) override;
    QCoro::Task<> cancelNotification(int id) override;
    QCoro::Task<QList<int>> getActiveNotifications() override;

    // The user clicks the notification with this id.
    void click(int id);

    struct Posted {
        qint64 id;
        QString title;
        QString body;
    };
    QList<Posted> posted;
    QList<int> cancelled;
    QList<int> active;

private:
    ClickHandler m_onClick;
};

// The platform of a test machine: the login name is fixed.
class FixedUserPlatformService : public KioskPlatformService {
public:
    static constexpr auto kUserName = "kiosk-test-user";
    QCoro::Task<QString> getLoggedInUserName() override;
};

class UiFixture {
public:
    // The window's size: a laptop screen less the panels.
    static constexpr QSize kWindowSize{1280, 682};

    // With a simulator, the session connects to it; the test CA becomes trusted so web requests
    // reach the simulator's HTTPS interface. Desktop notifications go to `notifications` when
    // given (a real service), otherwise to the recording one.
    // The session's timing may be given (a short stall limit, say); its reconnect delay is short.
    explicit UiFixture(SimProcess* sim = nullptr, LocalNotificationsService* notifications = nullptr,
                       OrbidSessionTiming timing = {.reconnectDelay = std::chrono::milliseconds(200)});
    // The screens on a server the test scripts.
    explicit UiFixture(FakeServerApi& api, LocalNotificationsService* notifications = nullptr);
    ~UiFixture();

    // Simulator arguments for a catalogue, with the test certificates for its HTTPS interface.
    static QStringList simArguments(const QString& catalogueFile = {});

    QQmlEngine& engine() { return *m_engine; }
    QQuickWindow* window() { return m_window.get(); }
    // The real session (not with a fake).
    OrbidServerApi& api() { return *m_session; }
    ServerApi& serverApi() { return *m_api; }
    MockAppConfigurationService& configuration() { return m_configuration; }
    ServiceRegistry& registry() { return *m_registry; }
    RecordingOpenUrlService& openedUrls() { return *m_openUrl; }
    RecordingNotificationsService& notifications() { return m_notifications; }

    // Waits until the session has its first controller state (false after 10 s).
    bool waitForState();

    // Creates the QML text (after "import QtQuick" and "import Velbrook.Kiosk") as the window's
    // content, filling the window; none, with the errors logged, when it does not load.
    QQuickItem* load(const QByteArray& qml);
    // The whole frame: KioskApp with its navigator and home page.
    QQuickItem* loadApp();

    // The first object with this objectName under the window's content, popups included.
    template <typename T = QQuickItem> T* find(const QString& objectName) {
        return qobject_cast<T*>(findObject(objectName));
    }
    QObject* findObject(const QString& objectName);
    // The window position of the centre of the named item.
    QPoint centreOf(const QString& objectName);
    // Clicks the centre of the named item; false when there is no such visible item.
    bool click(const QString& objectName);

    // A picture of the window.
    QImage grab();
    // Saves the window's (or an) image as <name>.png into the folder that KIOSK_TEST_SCREENSHOTS
    // names, for looking at a screen during development; without that folder, nothing is written.
    void saveScreenshot(const QString& name) { saveScreenshot(grab(), name); }
    static void saveScreenshot(const QImage& image, const QString& name);

    // The QML engine's warnings so far, which then no longer fail the test.
    QStringList takeQmlWarnings() { return std::exchange(m_qmlWarnings, {}); }

private:
    void setUp(LocalNotificationsService* notifications);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    MockAppConfigurationService m_configuration;
    std::unique_ptr<OrbidServerApi> m_session;
    ServerApi* m_api = nullptr;
    RecordingNotificationsService m_notifications;
    RecordingOpenUrlService* m_openUrl = nullptr; // owned by the registry
    std::unique_ptr<ServiceRegistry> m_registry;
    QList<QObject*> m_roots;
    QStringList m_qmlWarnings;
};

} // namespace kiosk::test
