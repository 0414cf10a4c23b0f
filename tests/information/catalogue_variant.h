#pragma once

// A copy of a fixture catalogue with some of its keys changed, for cases that differ from the
// fixture in one answer only.
//
//   QTemporaryDir dir;
//   QString file = catalogueVariant(dir, fixture, [](QJsonObject& catalogue) { ... });

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace kiosk::test {

inline QString catalogueVariant(const QTemporaryDir& dir, const QString& fixture,
                                const std::function<void(QJsonObject&)>& change) {
    QFile source(fixture);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QJsonObject catalogue = QJsonDocument::fromJson(source.readAll()).object();
    change(catalogue);
    const QString path = dir.filePath(QStringLiteral("catalogue.json"));
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return {};
    target.write(QJsonDocument(catalogue).toJson());
    return path;
}

// Replaces one key of the management server's answers.
inline std::function<void(QJsonObject&)> withManagementAnswer(const QString& key, const QJsonObject& answer) {
    return [key, answer](QJsonObject& catalogue) {
        QJsonObject server = catalogue.value(QStringLiteral("managementServer")).toObject();
        server.insert(key, answer);
        catalogue.insert(QStringLiteral("managementServer"), server);
    };
}

} // namespace kiosk::test
