/*
 * Hands out the app's shared services: three come in from outside by reference, four are made on
 * their first lookup and then kept. The registry reaches QML as a pointer in a dynamic property of
 * the engine, written by installInto and read back by of and create. So installInto has to run
 * before the engine loads anything that looks a service up. The lookups take no lock, so they
 * belong on one thread.
 */
#include "services/registry/service_registry.h"

#include "providers/vpp_invites.h"

#include <QQmlEngine>
#include <stdexcept>

namespace kiosk {

namespace {
constexpr auto kRegistryProperty = "kioskServiceRegistry";
}

ServiceRegistry::ServiceRegistry(AppConfigurationService<OrbidAppConfiguration>& configuration,
                                 ServerApi& serverApi, LocalNotificationsService& notifications,
                                 Factories factories, QObject* parent)
    : QObject(parent), m_configuration(configuration), m_serverApi(serverApi),
      m_notifications(notifications), m_factories(std::move(factories)) {
    // An empty factory gets its default here, so the lookup can call it unchecked. The platform
    // factory gets none, and platformService throws instead.
    if (!m_factories.openUrl)
        m_factories.openUrl = [] { return std::make_unique<DesktopOpenUrlService>(); };
    if (!m_factories.packageInfo)
        m_factories.packageInfo = [] { return std::make_unique<BuildPackageInfoService>(); };
}

ServiceRegistry::~ServiceRegistry() = default;

void ServiceRegistry::installInto(QQmlEngine& engine) {
    // Stored as QObject*, because the readers ask for exactly that type before casting down. The
    // property does not own the registry, which must outlive the engine's use of it.
    engine.setProperty(kRegistryProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

ServiceRegistry& ServiceRegistry::of(const QObject* context) {
    // qmlEngine finds nothing while the constructor of a QML-created object still runs, so such an
    // object looks its services up later.
    QQmlEngine* engine = qmlEngine(context);
    Q_ASSERT_X(engine, "ServiceRegistry::of", "the object was not created by a QML engine");
    auto* registry = qobject_cast<ServiceRegistry*>(engine->property(kRegistryProperty).value<QObject*>());
    Q_ASSERT_X(registry, "ServiceRegistry::of", "no registry installed into the engine");
    return *registry;
}

ServiceRegistry* ServiceRegistry::create(QQmlEngine* engine, QJSEngine*) {
    auto* registry = qobject_cast<ServiceRegistry*>(engine->property(kRegistryProperty).value<QObject*>());
    // The registry belongs to the start-up, not to QML.
    if (registry)
        QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    // Null when nothing was installed into this engine.
    return registry;
}

OpenUrlService& ServiceRegistry::openUrlService() {
    if (!m_openUrl)
        m_openUrl = m_factories.openUrl();
    return *m_openUrl;
}

PackageInfoService& ServiceRegistry::packageInfoService() {
    if (!m_packageInfo)
        m_packageInfo = m_factories.packageInfo();
    return *m_packageInfo;
}

VppInvites& ServiceRegistry::vppInvites() {
    if (!m_vppInvites)
        m_vppInvites = std::make_unique<VppInvites>();
    return *m_vppInvites;
}

KioskPlatformService& ServiceRegistry::platformService() {
    // Only a process started by the host has a platform service; anything else is a wiring fault.
    if (!m_platform && !m_factories.platform)
        throw std::logic_error("no platform service: the app was started without its host");
    if (!m_platform)
        m_platform = m_factories.platform();
    return *m_platform;
}

} // namespace kiosk
