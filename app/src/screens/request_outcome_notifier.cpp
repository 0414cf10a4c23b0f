/*
 * Replaces in-window messages with desktop notifications while the kiosk's window is hidden. Each
 * QML engine has one notifier, reached through of(); it learns about the window from the
 * KioskAppState given to attach(). notifyIfHidden then marks failures in the tray and hands the
 * text to post, which runs on its own.
 */
#include "screens/request_outcome_notifier.h"

#include "screens/kiosk_app.h"
#include "services/registry/service_registry.h"

namespace kiosk {

RequestOutcomeNotifier::RequestOutcomeNotifier(QObject* parent) : QObject(parent) {}

RequestOutcomeNotifier& RequestOutcomeNotifier::of(const QObject* context) {
    QQmlEngine* engine = qmlEngine(context);
    Q_ASSERT_X(engine, "RequestOutcomeNotifier::of", "the object was not created by a QML engine");
    static const int typeId = qmlTypeId("Velbrook.Kiosk", 1, 0, "RequestOutcomeNotifier");
    return *engine->singletonInstance<RequestOutcomeNotifier*>(typeId);
}

RequestOutcomeNotifier* RequestOutcomeNotifier::create(QQmlEngine* engine, QJSEngine*) {
    return new RequestOutcomeNotifier(engine);
}

void RequestOutcomeNotifier::attach(KioskAppState* app) {
    m_app = app;
}

// Before attach(), or without a window, this is false and callers show their message in the
// window. Minimized is tested separately because Qt still reports a minimized window as visible.
bool RequestOutcomeNotifier::windowHidden() const {
    const QQuickWindow* window = m_app ? m_app->window() : nullptr;
    return window && (!window->isVisible() || (window->windowStates() & Qt::WindowMinimized));
}

bool RequestOutcomeNotifier::notifyIfHidden(const QObject* context, const FilesetModelBase& model,
                                            const QString& text, bool failed) {
    if (!windowHidden())
        return false;
    // m_app needs no check here: windowHidden() is true only with an app attached.
    if (failed)
        m_app->tray().setUnseenFailure(model.title());
    if (const std::optional<int> id = requestOutcomeNotificationId(model.filesetRevisionId()))
        post(context, *id, model.title(), text);
    else
        m_log.w(QStringLiteral("No desktop notification for fileset %1: its id does not fit one")
                    .arg(model.filesetRevisionId()));
    // True means the window is hidden, even if no notification could be posted.
    return true;
}

QCoro::Task<> RequestOutcomeNotifier::post(const QObject* context, int id, QString title, QString body) {
    LocalNotificationsService& service = ServiceRegistry::of(context).localNotificationsService();
    // Copied into the coroutine's frame so that the handler below does not reach through this
    // after the wait.
    const PrefixLogger log = m_log;
    try {
        co_await service.showNotification(id, std::move(title), std::move(body));
    } catch (const std::exception& error) {
        log.e(QStringLiteral("Failed to post the outcome of a request"), error);
    }
}

} // namespace kiosk
