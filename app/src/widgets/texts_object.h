#pragma once

// The texts of the current locale for QML: each plain text of the table (gen_l10n/plain_texts.inc)
// as a typed property, each text with values (gen_l10n/texts_with_values.inc) as a function.
//
//   Label { text: Texts.allCategories }
//   Label { text: Texts.couldNotLaunch(url) }

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kiosk {

class TextsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
#define KIOSK_PLAIN_TEXT(name, source) Q_PROPERTY(QString name READ name NOTIFY localeChanged)
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)

public:
    using QObject::QObject;

#define KIOSK_PLAIN_TEXT(name, source) QString name() const;
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT
    QString localeName() const;

#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source) Q_INVOKABLE QString name parameters const;
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore) Q_INVOKABLE QString name(int count) const;
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES

    // Tells bindings to re-read every text after the current locale changed.
    void notifyLocaleChanged();

signals:
    void localeChanged();
};

} // namespace kiosk
