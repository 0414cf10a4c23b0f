#include "widgets/texts_object.h"

#include "gen_l10n/app_localizations.h"

namespace kiosk {

#define KIOSK_PLAIN_TEXT(name, source)                                                                       \
    QString TextsObject::name() const {                                                                      \
        return translate().name();                                                                           \
    }
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT

void TextsObject::notifyLocaleChanged() {
    emit localeChanged();
}

QString TextsObject::localeName() const {
    return translate().localeName();
}

#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source)                                             \
    QString TextsObject::name parameters const {                                                             \
        return translate().name values;                                                                      \
    }
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore)                                                  \
    QString TextsObject::name(int count) const {                                                             \
        return translate().name(count);                                                                      \
    }
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES

} // namespace kiosk
