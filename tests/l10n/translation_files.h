#pragma once

// The translators' files, app/gen_l10n/kiosk_<locale>.ts, as the tests read them.

#include <QList>
#include <QString>

struct TranslatedMessage {
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty for a finished translation
};

// The messages of the context "Translate" in the file of a locale ("de", "fr"), in file order.
QList<TranslatedMessage> readTranslationFile(const QString& locale);
