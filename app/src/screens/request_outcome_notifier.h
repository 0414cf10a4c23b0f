#pragma once

// Outcomes of the user's requests while the window is hidden or minimised: the snack bar would go
// unseen, so the outcome becomes a desktop notification (title: the fileset's title; body: the
// snack bar's text), and a failure marks the tray until the window is opened again.
//
//   KioskAppState::setWindow:  RequestOutcomeNotifier::of(this).attach(this);
//   reportFilesetStatus:       if (RequestOutcomeNotifier::of(screen).notifyIfHidden(screen, model, text, failed))
//                                  return; // no snack bar
//
// A click on such a notification is handled by the home screen (UserNotifications): it shows the
// window on the fileset's details page.

#include "models/fileset_model.h"
#include "utils/logging/logger.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace kiosk {

class KioskAppState;

class RequestOutcomeNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RequestOutcomeNotifier(QObject* parent = nullptr);

    // The notifier of the engine that created the context object.
    static RequestOutcomeNotifier& of(const QObject* context);
    static RequestOutcomeNotifier* create(QQmlEngine* engine, QJSEngine*);

    // The app root with the window and the tray. Without one (screens tested on their own) the
    // window counts as shown.
    void attach(KioskAppState* app);

    // Whether the user cannot see the window now: hidden or minimised.
    bool windowHidden() const;

    // When the window is hidden: posts the outcome of the model's request as a desktop notification
    // (a failure also marks the tray) and answers true; otherwise answers false and does nothing.
    bool notifyIfHidden(const QObject* context, const FilesetModelBase& model, const QString& text, bool failed);

private:
    QCoro::Task<> post(const QObject* context, int id, QString title, QString body);

    QPointer<KioskAppState> m_app;
    PrefixLogger m_log{QStringLiteral("[notifications] ")};
};

} // namespace kiosk
