/*
 * Reads one translators' .ts file from the source tree named by KIOSK_SOURCE_DIR, with a pull
 * parser that remembers the last context name and keeps the messages of the context "Translate".
 */
#include "translation_files.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

QList<TranslatedMessage> readTranslationFile(const QString& locale) {
    const QString path = qEnvironmentVariable("KIOSK_SOURCE_DIR") + u"/app/gen_l10n/kiosk_%1.ts"_s.arg(locale);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QList<TranslatedMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            TranslatedMessage message;
            // Each child must be read up to its own end tag, by readElementText() or
            // skipCurrentElement(). Otherwise the loop would step into nested elements, or take an
            // inner end tag for the end of the message and cut it short.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    message.type = xml.attributes().value(QLatin1String("type")).toString();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (context == u"Translate")
                messages.append(message);
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}
