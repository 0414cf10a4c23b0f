#include "widgets/navigation_utils.h"

#include "api/completion_signal.h"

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

void Navigator::attachHost(QObject* host) {
    m_host = host;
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

QCoro::Task<> Navigator::pushPage(QQmlComponent* component, QVariantMap properties) {
    auto route = std::make_shared<Route>();
    if (m_host) {
        QVariant item;
        QMetaObject::invokeMethod(m_host, "pushPage", Q_RETURN_ARG(QVariant, item),
                                  Q_ARG(QVariant, QVariant::fromValue(component)),
                                  Q_ARG(QVariant, properties));
        route->content = item.value<QObject*>();
    }
    pushRoute(route);
    co_await route->popped.wait();
}

QCoro::Task<QVariant> Navigator::pushDialog(QQmlComponent* component, QVariantMap properties,
                                            DialogOptions options) {
    auto route = std::make_shared<Route>();
    route->name = options.name;
    route->isPage = false;
    if (m_host) {
        QVariant item;
        QMetaObject::invokeMethod(m_host, "openDialog", Q_RETURN_ARG(QVariant, item),
                                  Q_ARG(QVariant, QVariant::fromValue(component)),
                                  Q_ARG(QVariant, properties),
                                  Q_ARG(QVariant, options.dismissible),
                                  Q_ARG(QVariant, options.dimmed));
        route->content = item.value<QObject*>();
    }
    pushRoute(route);
    co_await route->popped.wait();
    co_return route->result;
}

void Navigator::removeAt(qsizetype index, const QVariant& result) {
    const std::shared_ptr<Route> route = m_routes.takeAt(index);
    const bool wasTop = index == m_routes.size();
    route->result = result;
    if (m_host) {
        if (route->isPage)
            QMetaObject::invokeMethod(m_host, "popPage", Q_ARG(QVariant, QVariant::fromValue(route->content.data())));
        else
            QMetaObject::invokeMethod(m_host, "closeDialog", Q_ARG(QVariant, QVariant::fromValue(route->content.data())));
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
    QQmlEngine* engine = qmlEngine(context);
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral("import Velbrook.Kiosk\nDesktopFilesetDetailsScreen {}"), QUrl());
    QVariantMap properties;
    properties.insert(QStringLiteral("filesetId"), filesetRevisionId);
    co_await Navigator::of(context).pushPage(&component, properties);
}

} // namespace HomeScreenUtils

} // namespace kiosk
