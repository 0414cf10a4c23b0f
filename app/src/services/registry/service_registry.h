#pragma once

// The services every screen shares, handed out by type. Built once by the window start-up above
// the root screen; screens reach it from their state objects:
//
//   ServiceRegistry& services = ServiceRegistry::of(this);
//   co_await services.openUrlService().openUrl(url);
//
// Services registered "on first lookup" are made by their factory the first time they are asked
// for and then shared; tests substitute fakes through the factories.

#include "api/server_api.h"
#include "services/app_configuration/app_configuration_service.h"
#include "services/app_configuration/orbid_app_configuration.h"
#include "services/local_notification/local_notifications_service.h"
#include "services/openurl/open_url_service.h"
#include "services/package_info/package_info_service.h"
#include "providers/vpp_invites.h"

#include <QObject>
#include <QQmlEngine>
#include <functional>
#include <memory>

namespace kiosk {

class KioskPlatformService;

class ServiceRegistry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Services)
    QML_SINGLETON
    Q_PROPERTY(kiosk::ServerApi* serverApi READ serverApiObject CONSTANT)
    Q_PROPERTY(kiosk::VppInvites* vppInvites READ vppInvitesObject CONSTANT)

public:
    struct Factories {
        std::function<std::unique_ptr<OpenUrlService>()> openUrl;
        std::function<std::unique_ptr<PackageInfoService>()> packageInfo;
        std::function<std::shared_ptr<KioskPlatformService>()> platform;
    };

    ServiceRegistry(AppConfigurationService<OrbidAppConfiguration>& configuration, ServerApi& serverApi,
                    LocalNotificationsService& notifications, Factories factories, QObject* parent = nullptr);
    ~ServiceRegistry() override;

    // Makes this registry the one that the engine's screens see.
    void installInto(QQmlEngine& engine);
    // The registry of the engine that created this object.
    static ServiceRegistry& of(const QObject* context);
    static ServiceRegistry* create(QQmlEngine* engine, QJSEngine*);

    AppConfigurationService<OrbidAppConfiguration>& configurationService() { return m_configuration; }
    ServerApi& serverApi() { return m_serverApi; }
    LocalNotificationsService& localNotificationsService() { return m_notifications; }
    OpenUrlService& openUrlService();
    PackageInfoService& packageInfoService();
    VppInvites& vppInvites();
    KioskPlatformService& platformService();

private:
    ServerApi* serverApiObject() { return &m_serverApi; }
    VppInvites* vppInvitesObject() { return &vppInvites(); }

    AppConfigurationService<OrbidAppConfiguration>& m_configuration;
    ServerApi& m_serverApi;
    LocalNotificationsService& m_notifications;
    Factories m_factories;
    std::unique_ptr<OpenUrlService> m_openUrl;
    std::unique_ptr<PackageInfoService> m_packageInfo;
    std::unique_ptr<VppInvites> m_vppInvites;
    std::shared_ptr<KioskPlatformService> m_platform;
};

} // namespace kiosk
