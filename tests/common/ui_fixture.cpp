/*
 * Shows the kiosk's QML in a window over either a real session or a test's fake server, and finds,
 * clicks and photographs items in it by object name. Both constructors choose m_api and then go
 * through setUp(), which makes the engine, the window and the service registry, so the later
 * helpers need not know which server is behind. load() hangs a root item under the window's
 * content item, where findObject() starts its search. QML warnings gather from setUp() on and are
 * judged in the destructor, after the QML objects are gone.
 */
#include "common/ui_fixture.h"

#include "screens/qml_engine_setup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QSslConfiguration>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the plugin of the statically linked QML module so that the linker keeps it; the import
// of Velbrook.Kiosk in load() depends on it.
Q_IMPORT_QML_PLUGIN(Velbrook_KioskPlugin)

namespace kiosk::test {

namespace {

QString certificatesDirectory() {
    return qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/build-certs");
}

// Makes the test certificates once per checkout and trusts their CA beside the system's roots,
// as a device trusts its management server.
void trustTestCertificates() {
    // The static runs this once per process, whether a fixture with a simulator or simArguments()
    // comes first. client.key stands for the whole set: while it exists, the script is not run
    // again.
    static const bool trusted = [] {
        if (!QFile::exists(certificatesDirectory() + QStringLiteral("/client.key")))
            QProcess::execute(qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/scripts/make-test-certs"),
                              {certificatesDirectory()});
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // setCaCertificates() replaces the list, so the system's roots have to be put back in.
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates()
                                        + QSslCertificate::fromPath(certificatesDirectory() + QStringLiteral("/ca.pem")));
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    Q_UNUSED(trusted)
}

OrbidAppConfiguration configurationFor(const SimProcess* sim) {
    OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration();
    // Port 1 on the loopback refuses at once: the session stays unconnected without a simulator.
    configuration.kioskPort = sim ? sim->kioskPort : 1;
    configuration.server = QStringLiteral("127.0.0.1");
    return configuration;
}

// Depth-first search in which the first match wins: found is both the result and the signal that
// ends the remaining recursion.
void collect(QObject* object, const QString& name, QObject*& found) {
    if (found || !object)
        return;
    if (object->objectName() == name) {
        found = object;
        return;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item) {
        for (QQuickItem* child : item->childItems())
            collect(child, name, found);
    }
    // Most visual children are object children too; walking them twice doubles the work at every level.
    for (QObject* child : object->children()) {
        auto* childItem = qobject_cast<QQuickItem*>(child);
        if (!item || !childItem || childItem->parentItem() != item)
            collect(child, name, found);
    }
}

} // namespace

QCoro::Task<> RecordingOpenUrlService::openUrl(QString url) {
    if (refused.contains(url))
        throw CannotOpenUrlException(url);
    opened.append(url);
    co_return;
}

QCoro::Task<> RecordingNotificationsService::init(ClickHandler onClick) {
    m_onClick = std::move(onClick);
    co_return;
}

// posted grows with each call while active holds an id once, in ascending order: showing 7, 3 and
// 7 again gives three posted entries and an active list of 3, 7.
QCoro::Task<> RecordingNotificationsService::showNotification(qint64 id, QString title, QString body) {
    posted.append({id, title, body});
    if (!active.contains(int(id)))
        active.append(int(id));
    std::sort(active.begin(), active.end());
    co_return;
}

QCoro::Task<> RecordingNotificationsService::cancelNotification(int id) {
    cancelled.append(id);
    active.removeAll(id);
    co_return;
}

QCoro::Task<QList<int>> RecordingNotificationsService::getActiveNotifications() {
    co_return QList<int>(active); // a copy: QCoro moves from an lvalue it returns
}

void RecordingNotificationsService::click(int id) {
    // The notification leaves active before the handler runs, so a handler that asks for the
    // active ones no longer sees it. Without a handler from init(), a click only removes the id.
    active.removeAll(id);
    if (m_onClick)
        m_onClick(NotificationResponseModel{.id = id});
}

QCoro::Task<QString> FixedUserPlatformService::getLoggedInUserName() {
    co_return QString::fromLatin1(kUserName);
}

UiFixture::UiFixture(SimProcess* sim, LocalNotificationsService* notifications, OrbidSessionTiming timing)
    : m_configuration(configurationFor(sim)) {
    if (sim)
        trustTestCertificates();
    m_session = std::make_unique<OrbidServerApi>(m_configuration, timing);
    m_session->init();
    m_api = m_session.get();
    setUp(notifications);
}

UiFixture::UiFixture(FakeServerApi& api, LocalNotificationsService* notifications)
    : m_configuration(configurationFor(nullptr)), m_api(&api) {
    setUp(notifications);
}

void UiFixture::setUp(LocalNotificationsService* notifications) {
    m_engine = std::make_unique<QQmlEngine>();
    m_window = std::make_unique<QQuickWindow>();
    setUpQmlEngine(*m_engine);
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            m_qmlWarnings.append(warning.toString());
    });
    ServiceRegistry::Factories factories;
    // The registry owns the service; m_openUrl only borrows it for openedUrls() and is null until
    // this factory has run.
    factories.openUrl = [this] {
        auto service = std::make_unique<RecordingOpenUrlService>();
        m_openUrl = service.get();
        return service;
    };
    factories.platform = [] { return std::make_shared<FixedUserPlatformService>(); };
    m_registry = std::make_unique<ServiceRegistry>(m_configuration, *m_api,
                                                   notifications ? *notifications : m_notifications,
                                                   std::move(factories));
    m_registry->installInto(*m_engine);
    m_registry->openUrlService(); // made now so that tests can read it before any screen asks
    m_window->resize(kWindowSize);
    m_window->show();
}

// The items go before the window and the engine they live in. Warnings are checked after that, so
// those raised during teardown count too. The registry is destroyed after this body but before the
// session and the notifications it was given, because it is declared after them.
UiFixture::~UiFixture() {
    qDeleteAll(m_roots);
    m_window.reset();
    m_engine.reset();
    if (!m_qmlWarnings.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("QML warnings:\n") + m_qmlWarnings.join(u'\n')), __FILE__, __LINE__);
    // The session lives for the process in the app; here it ends its connection loop first.
    if (m_session)
        QCoro::waitFor(m_session->disconnectFromOrbid());
}

QStringList UiFixture::simArguments(const QString& catalogueFile) {
    // Comes first because the paths below point at files that this call makes when they are not
    // there yet.
    trustTestCertificates();
    const QString certificates = certificatesDirectory();
    QStringList arguments{"--https-port", "0",
                          "--server-cert", certificates + "/server.pem", "--server-key", certificates + "/server.key",
                          "--client-ca", certificates + "/ca.pem",
                          "--client-cert", certificates + "/client.pem", "--client-key", certificates + "/client.key",
                          "--action-duration-ms", "600"};
    if (!catalogueFile.isEmpty())
        arguments << "--catalogue" << catalogueFile;
    return arguments;
}

bool UiFixture::waitForState() {
    return QTest::qWaitFor([this] { return m_api->connectionStatus() != ConnectionStatus::notConnectedToORBID
                                           && m_api->controllerState().has_value(); }, 10000);
}

QQuickItem* UiFixture::load(const QByteArray& qml) {
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Velbrook.Kiosk\n" + qml, QUrl());
    QObject* object = component.create();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    // setParentItem() sets the visual parent, not the owner, so m_roots keeps the item for the
    // destructor to delete.
    m_roots.append(item);
    item->setParentItem(m_window->contentItem());
    item->setSize(m_window->size());
    return item;
}

QQuickItem* UiFixture::loadApp() {
    return load("KioskApp {}");
}

QObject* UiFixture::findObject(const QString& objectName) {
    QObject* found = nullptr;
    collect(m_window->contentItem(), objectName, found);
    return found;
}

QPoint UiFixture::centreOf(const QString& objectName) {
    // A list lays out new delegates in its next polish; until then they sit at the origin.
    QQuickTest::qWaitForPolish(m_window.get());
    const QQuickItem* item = find(objectName);
    if (!item)
        return {};
    // An unscaled 100 by 40 item at scene position (200, 300) gives (250, 320). A missing item has
    // already given (0, 0) above.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

bool UiFixture::click(const QString& objectName) {
    const QQuickItem* item = find(objectName);
    // An item inside a hidden parent counts as invisible too, as isVisible() covers its ancestors.
    if (!item || !item->isVisible())
        return false;
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(objectName));
    return true;
}

QImage UiFixture::grab() {
    return m_window->grabWindow();
}

void UiFixture::saveScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("KIOSK_TEST_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    if (!image.save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        qWarning().noquote() << "Could not save the screenshot" << name << "in" << folder;
}

} // namespace kiosk::test
