#include "gen_l10n/app_localizations.h"
#include "translation_files.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace kiosk;
using namespace Qt::Literals::StringLiterals;

// The translators' files against the texts the code marks for them: every marked English text has
// exactly one finished translation in each file, nothing else is there (no obsolete or vanished
// entries), and a translation uses only the source's placeholders.

namespace {

// A C++ string literal's text: the escapes the text files use (\" \\ \n \uXXXX).
QString unescape(QStringView literal) {
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] != u'\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const QChar next = literal[++i];
        if (next == u'u') {
            text += QChar(char16_t(literal.mid(i + 1, 4).toUInt(nullptr, 16)));
            i += 4;
        } else {
            text += next == u'n' ? QChar(u'\n') : next;
        }
    }
    return text;
}

// Every English source the code marks with QT_TRANSLATE_NOOP("Translate", ...), as lupdate reads it.
QSet<QString> markedSources() {
    static const QRegularExpression marked(
        uR"re(QT_TRANSLATE_NOOP\(\s*"Translate",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"_s);
    static const QRegularExpression literal(uR"re("((?:[^"\\]|\\.)*)")re"_s);
    QSet<QString> sources;
    for (const QString& name : {u"app/gen_l10n/app_localizations.cpp"_s, u"app/gen_l10n/plain_texts.inc"_s,
                               u"app/gen_l10n/texts_with_values.inc"_s}) {
        QFile file(qEnvironmentVariable("KIOSK_SOURCE_DIR") + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        const QString code = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : marked.globalMatch(code)) {
            QString source;
            for (const QRegularExpressionMatch& part : literal.globalMatch(match.captured(1)))
                source += unescape(part.capturedView(1));
            sources.insert(source);
        }
    }
    return sources;
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression placeholder(u"%\\d"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Translations that leave a value out on purpose: the sentence reads better without it.
const QSet<std::pair<QString, QString>> kDroppedValues{
    {u"fr"_s, u"Installation of %1 failed. Please try again later or contact your Administrator"_s},
};

} // namespace

class TestTranslationFiles : public QObject {
    Q_OBJECT

private slots:
    void sourcesReadFromTheCode();
    void everyMarkedTextTranslatedOnce_data();
    void everyMarkedTextTranslatedOnce();
};

// The reader of the code finds every text of both tables, so the checks below compare against the
// whole vocabulary.
void TestTranslationFiles::sourcesReadFromTheCode() {
    const QSet<QString> sources = markedSources();
    for (const PlainText& text : plainTexts())
        QVERIFY2(sources.contains(QString::fromUtf8(text.source)), text.name);
    const std::pair<const char*, const char*> textsWithValues[] = {
#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source) {#name, source},
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore) {#name, sourceForOne}, {#name, sourceForMore},
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES
    };
    for (const auto& [name, source] : textsWithValues)
        QVERIFY2(sources.contains(QString::fromUtf8(source)), name);
}

void TestTranslationFiles::everyMarkedTextTranslatedOnce_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("de") << u"de"_s;
    QTest::newRow("fr") << u"fr"_s;
}

void TestTranslationFiles::everyMarkedTextTranslatedOnce() {
    QFETCH(QString, locale);
    const QList<TranslatedMessage> messages = readTranslationFile(locale);
    QSet<QString> remaining = markedSources();
    for (const TranslatedMessage& message : messages) {
        const QByteArray where = message.source.toUtf8();
        QVERIFY2(remaining.remove(message.source), "obsolete or repeated: " + where);
        QVERIFY2(message.type.isEmpty(), message.type.toUtf8() + ": " + where);
        QVERIFY2(!message.translation.isEmpty(), "no translation: " + where);
        const QSet<QString> used = placeholders(message.translation);
        const QSet<QString> offered = placeholders(message.source);
        QVERIFY2(offered.contains(used), "a placeholder the source lacks: " + where);
        if (!kDroppedValues.contains({locale, message.source}))
            QVERIFY2(used == offered, "a value left out: " + where);
    }
    QVERIFY2(remaining.isEmpty(), qPrintable(u"not translated: "_s + QStringList(remaining.values()).join(u" | ")));
}

QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "tst_translation_files.moc"
