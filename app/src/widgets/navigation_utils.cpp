#include "widgets/navigation_utils.h"

#include "api/completion_signal.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>

namespace kiosk {

struct Navigator::Route {
    QString name;
    bool isPage = true;
    QPointer<QObject> content; // the item the host drew; none without a host
    QVariant result;
    CompletionSignal popped;
};

Navigator::Navigator(QObject* parent) : QObject(parent) {
    auto home = std::make_shared<Route>();
    home->name = QString::fromLatin1(kInitialRouteName);
    m_routes.append(home);
}

// Routes still open when the window goes away are completed, so nobody waits for them forever.
Navigator::~Navigator() {
    const auto routes = m_routes;
    m_routes.clear();
    for (const auto& route : routes)
        route->popped.complete();
}

Navigator& Navigator::of(const QObject* context) {
    QQmlEngine* engine = qmlEngine(context);
    Q_ASSERT_X(engine, "Navigator::of", "the object was not created by a QML engine");
    return *engine->singletonInstance<Navigator*>(
        qmlTypeId("Velbrook.Kiosk", 1, 0, "Navigator"));
}

Navigator* Navigator::create(QQmlEngine* engine, QJSEngine*) {
    return new Navigator(engine);
}

void Navigator::setComponentFile(Destination destination, const QUrl& file) {
    m_componentFiles.insert(destination, file);
    delete m_components.take(destination);
}

void Navigator::routeDrawn(QObject* content) {
    if (m_routeBeingDrawn)
        m_routeBeingDrawn->content = content;
}

bool Navigator::hasHost() const {
    return isSignalConnected(QMetaMethod::fromSignal(&Navigator::pageRequested));
}

// A host that names no file for a destination, or a file that does not compile, is a mistake in
// the host; it is said out loud, and the route is kept undrawn so that whoever waits for it can
// still pop it. The file is compiled once, when its destination is first opened (synchronously:
// the module's files are compiled ahead of time into the library).
QQmlComponent* Navigator::componentOf(Destination destination) {
    if (QQmlComponent* component = m_components.value(destination))
        return component;
    const QUrl file = m_componentFiles.value(destination);
    QQmlEngine* engine = qmlEngine(this);
    if (file.isEmpty() || !engine) {
        if (hasHost())
            qWarning() << "The navigator host draws no" << QMetaEnum::fromType<Destination>().valueToKey(destination);
        return nullptr;
    }
    auto* component = new QQmlComponent(engine, file, QQmlComponent::PreferSynchronous, this);
    if (!component->isReady()) {
        qWarning().noquote() << "The navigator host cannot draw"
                             << QMetaEnum::fromType<Destination>().valueToKey(destination) << component->errorString();
        delete component;
        return nullptr;
    }
    m_components.insert(destination, component);
    return component;
}

std::optional<QString> Navigator::getCurrentRoute() const {
    const QString& name = m_routes.last()->name;
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void Navigator::pushRoute(std::shared_ptr<Route> route) {
    m_routes.append(std::move(route));
    emit routesChanged();
}

QCoro::Task<> Navigator::pushPage(Destination destination, QVariantMap properties) {
    return pushPage(componentOf(destination), std::move(properties));
}

QCoro::Task<> Navigator::pushPage(QQmlComponent* component, QVariantMap properties) {
    auto route = std::make_shared<Route>();
    if (component) {
        m_routeBeingDrawn = route.get();
        emit pageRequested(component, properties);
        m_routeBeingDrawn = nullptr;
    }
    pushRoute(route);
    co_await route->popped.wait();
}

QCoro::Task<QVariant> Navigator::pushDialog(Destination destination, QVariantMap properties,
                                            DialogOptions options) {
    return pushDialog(componentOf(destination), std::move(properties), std::move(options));
}

QCoro::Task<QVariant> Navigator::pushDialog(QQmlComponent* component, QVariantMap properties,
                                            DialogOptions options) {
    auto route = std::make_shared<Route>();
    route->name = options.name;
    route->isPage = false;
    if (component) {
        m_routeBeingDrawn = route.get();
        emit dialogRequested(component, properties, options.dismissible, options.dimmed);
        m_routeBeingDrawn = nullptr;
    }
    pushRoute(route);
    co_await route->popped.wait();
    co_return route->result;
}

void Navigator::removeAt(qsizetype index, const QVariant& result) {
    const std::shared_ptr<Route> route = m_routes.takeAt(index);
    const bool wasTop = index == m_routes.size();
    route->result = result;
    if (route->content) {
        if (route->isPage)
            emit pageRemoved(route->content);
        else
            emit dialogRemoved(route->content);
    }
    emit routesChanged();
    if (wasTop && route->isPage && m_routes.last()->isPage)
        emit didPopNext(int(m_routes.size()) - 1);
    route->popped.complete();
}

void Navigator::pop(const QVariant& result) {
    if (m_routes.size() > 1)
        removeAt(m_routes.size() - 1, result);
}

void Navigator::popRouteOf(QObject* content, const QVariant& result) {
    // A button inside a dialog is a visual child of the dialog's item, not always a QObject child.
    for (QObject* object = content; object;) {
        for (qsizetype i = m_routes.size() - 1; i > 0; --i) {
            if (m_routes[i]->content == object) {
                removeAt(i, result);
                return;
            }
        }
        const auto* item = qobject_cast<QQuickItem*>(object);
        object = item && item->parentItem() ? item->parentItem() : object->parent();
    }
}

void Navigator::redirectToHomeScreen() {
    while (m_routes.size() > 1 && m_routes.last()->name != QLatin1String(kLockedDeviceModalRoute))
        removeAt(m_routes.size() - 1, {});
}

QObject* Navigator::currentContent() const {
    return m_routes.last()->content;
}

namespace HomeScreenUtils {

QCoro::Task<> pushDetailPage(const QObject* context, qint64 filesetRevisionId) {
    QVariantMap properties;
    properties.insert(QStringLiteral("filesetId"), filesetRevisionId);
    co_await Navigator::of(context).pushPage(Navigator::FilesetDetailsPage, std::move(properties));
}

} // namespace HomeScreenUtils

} // namespace kiosk
