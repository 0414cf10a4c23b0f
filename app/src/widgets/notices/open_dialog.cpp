#include "widgets/notices/open_dialog.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace kiosk {

QCoro::Task<QVariant> openDialog(const QObject* context, QByteArray typeName, QVariantMap properties,
                                 Navigator::DialogOptions options) {
    Navigator& navigator = Navigator::of(context);
    QQmlComponent component(qmlEngine(context));
    component.setData("import Velbrook.Kiosk\n" + typeName + " {}\n", QUrl());
    if (component.isError()) {
        // A broken dialog must not leave an empty modal route behind that nothing can close.
        qWarning().noquote() << "Cannot create dialog" << typeName << component.errorString();
        co_return QVariant();
    }
    co_return co_await navigator.pushDialog(&component, std::move(properties), std::move(options));
}

} // namespace kiosk
