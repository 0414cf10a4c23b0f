/*
 * Checks the texts of Translate in English, German and French, and the way a locale name leads to
 * a text set. The text tests share one shape: a data function pairs a callable that fetches one
 * text with the expected string, and the test looks up the text set of the row's locale and calls
 * it. Expected strings come from the English source or the translators' files, or are typed out by
 * hand where word order and spacing matter. The later tests cover parsing, resolving and
 * installing locales, the last of which changes state of the whole process.
 */
#include "gen_l10n/app_localizations.h"
#include "translation_files.h"

#include <QtTest>
#include <array>
#include <functional>

using namespace kiosk;
using namespace Qt::Literals::StringLiterals;

namespace {

using TextOf = std::function<QString(const Translate&)>;

// The locales of the expected texts below, in their column order.
const QStringList kLocales{u"en"_s, u"de"_s, u"fr"_s};

struct TextRow {
    const char* key;
    TextOf text;
    // Indexed like kLocales, so a new order there needs the same new order in every row.
    std::array<QString, 3> expected; // en, de, fr
};

// The values the rows of the texts with values put in, named as the table names the parameters.
const QString title = u"Firefox"_s;
const QString reason = u"disk full"_s;
const int percent = 42;
const QString address = u"https://example.org/help"_s;
const QString version = u"2.0.0"_s;
const QString build = u"a1b2c3d4"_s;

// Turns the values of one call into the strings that filledIn() puts in. The fold appends them
// from left to right, so the first value stands for %1. A number goes through QVariant, which
// makes 42 into "42".
QStringList asTexts(const auto&... values) {
    QStringList texts;
    (texts << ... << QVariant(values).toString());
    return texts;
}

// One row per text of the table (two for a count text), with the values the text puts in.
struct TextWithValues {
    const char* key;
    TextOf text;
    const char* source;
    // values[0] stands for %1 and values[1] for %2. The "/1" row of a count text has none, so its
    // pattern is expected as it stands.
    QStringList values;
};

// The two macros turn the included table into rows. The argument named values brings its own
// parentheses, so the same tokens complete both the call on t and the call of asTexts(). The
// second call runs while this array is initialised, so the constants it names must be defined
// above. A count text gives two rows, for 1 and for 3, to reach both of its forms.
const TextWithValues kTextsWithValues[] = {
#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source)                                             \
    {#name, [](const Translate& t) { return t.name values; }, source, asTexts values},
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore)                                                  \
    {#name "/1", [](const Translate& t) { return t.name(1); }, sourceForOne, {}},                          \
        {#name "/3", [](const Translate& t) { return t.name(3); }, sourceForMore, {u"3"_s}},
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES
};

// What the table's rows cannot show: the values as the languages order them, with their spacing.
const TextRow kTextsSpelledOut[] = {
    {"appInstallationFailedWithError",
     [](const Translate& t) { return t.appInstallationFailedWithError(u"Firefox"_s, u"disk full"_s); },
     {u"Installation of Firefox failed: disk full. Please try again later or contact your Administrator"_s,
      u"Firefox Installation ist fehlgeschlagen mit folgendem Fehler: disk full. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation de Firefox a échoué: disk full. Veuillez réessayer ou contacter votre administrateur"_s}},
    // French leaves the title out.
    {"appInstallationFailed",
     [](const Translate& t) { return t.appInstallationFailed(u"Firefox"_s); },
     {u"Installation of Firefox failed. Please try again later or contact your Administrator"_s,
      u"Firefox Installation ist fehlgeschlagen. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation a échoué. Veuillez réessayer ou contacter votre administrateur"_s}},
    // The percent sign keeps a non-breaking space to its number; French takes the narrow one.
    {"requestedWithProgress",
     [](const Translate& t) { return t.requestedWithProgress(42); },
     {u"Requested · 42\u00a0%"_s, u"Angefragt · 42\u00a0%"_s, u"Demandé · 42\u202f%"_s}},
    {"installationsRunning/1",
     [](const Translate& t) { return t.installationsRunning(1); },
     {u"1 installation running"_s, u"1 Installation läuft"_s, u"1 installation en cours"_s}},
    {"updatesAvailable/12",
     [](const Translate& t) { return t.updatesAvailable(12); },
     {u"12 updates available"_s, u"12 Updates verfügbar"_s, u"12 mises à jour disponibles"_s}},
    // A value that looks like a placeholder is inserted as it is, not filled in again.
    {"title looking like a placeholder",
     [](const Translate& t) { return t.appInstallationFailedWithError(u"Tool %2"_s, u"%1 missing"_s); },
     {u"Installation of Tool %2 failed: %1 missing. Please try again later or contact your Administrator"_s,
      u"Tool %2 Installation ist fehlgeschlagen mit folgendem Fehler: %1 missing. Bitte versuchen Sie es zu "
      u"einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation de Tool %2 a échoué: %1 missing. Veuillez réessayer ou contacter votre administrateur"_s}},
    // The same in every language.
    {"information",
     [](const Translate& t) { return t.information(); },
     {u"Information"_s, u"Information"_s, u"Information"_s}},
    {"version", [](const Translate& t) { return t.version(); }, {u"Version"_s, u"Version"_s, u"Version"_s}},
    {"boosters",
     [](const Translate& t) { return t.boosters(); },
     {u"Boosters"_s, u"Boosters"_s, u"Boosters"_s}},
    {"ssl", [](const Translate& t) { return t.ssl(); }, {u"SSL"_s, u"SSL"_s, u"SSL"_s}},
    {"ok", [](const Translate& t) { return t.ok(); }, {u"OK"_s, u"OK"_s, u"OK"_s}},
};

// The source with the values in for %1, %2, ...
QString filledIn(QString pattern, const QStringList& values) {
    // The highest number goes first: with ten values, replacing %1 first would also hit the start
    // of "%10" and leave a stray 0. A value must not contain a lower placeholder, because a later
    // pass would fill it: "%1 missing" put in for %2 is changed when i reaches 1. That case is
    // therefore spelled out in kTextsSpelledOut.
    for (qsizetype i = values.size(); i > 0; --i)
        pattern.replace(u'%' + QString::number(i), values[i - 1]);
    return pattern;
}

// The translators' form of each source of the context "Translate" in a locale (English: the source).
QHash<QString, QString> translationsOf(const QString& locale) {
    // Stays empty for English, which textIn() takes as the sign to use the source itself. If a
    // source occurs twice in the file, the later message replaces the earlier one.
    QHash<QString, QString> translations;
    if (locale != u"en")
        for (const TranslatedMessage& message : readTranslationFile(locale))
            translations.insert(message.source, message.translation);
    return translations;
}

// Gives the expected pattern before values are put in. A source that is missing from a filled
// table yields an empty string and not the English text, so an untranslated text fails its
// comparison instead of passing as English.
QString textIn(const QHash<QString, QString>& translations, const char* source) {
    const QString english = QString::fromUtf8(source);
    return translations.isEmpty() ? english : translations.value(english);
}

void addTextRows(const auto& table) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TextOf>("text");
    QTest::addColumn<QString>("expected");
    // Rows are named like "fr/ok", so a failure shows both language and text. The language number
    // picks the locale and the expected string together, which ties kLocales to the order inside
    // each row.
    for (qsizetype language = 0; language < kLocales.size(); ++language) {
        for (const TextRow& row : table) {
            QTest::addRow("%s/%s", qPrintable(kLocales[language]), row.key)
                << kLocales[language] << row.text << row.expected[size_t(language)];
        }
    }
}

} // namespace

// The macro specialises a Qt template and has to stand at global scope, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(TextOf)

class TestL10n : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void plainTexts_data();
    void plainTexts();
    void textsWithValues_data();
    void textsWithValues();
    void textsSpelledOut_data();
    void textsSpelledOut();

    void localeTag_data();
    void localeTag();
    void supportedLocales();
    void resolveLocale_data();
    void resolveLocale();
    void lookupTranslate_data();
    void lookupTranslate();
    void currentLocale_data();
    void currentLocale();
};

// Qt Test calls this once after the last test function. A run of a single row, such as the
// Canadian French one of currentLocale(), would otherwise end with the French catalogues still
// installed.
void TestL10n::cleanupTestCase() {
    setCurrentLocale(LocaleTag(u"en"));
}

// Every plain text of the table in every language: the English source, and the translators'
// translation from each catalogue.
void TestL10n::plainTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TextOf>("text");
    QTest::addColumn<QString>("expected");
    for (const QString& locale : kLocales) {
        // Read once per language, since each call parses the whole file. The table is empty for
        // "en", so there the English source becomes the expected text.
        const QHash<QString, QString> translations = translationsOf(locale);
        for (const PlainText& entry : kiosk::plainTexts()) {
            QTest::addRow("%s/%s", qPrintable(locale), entry.name)
                << locale << TextOf(entry.text) << textIn(translations, entry.source);
        }
    }
}

// Through the text set's own catalogue, whatever the application has installed.
void TestL10n::plainTexts() {
    QFETCH(QString, locale);
    QFETCH(TextOf, text);
    QFETCH(QString, expected);

    const Translate& texts = kiosk::lookupTranslate(LocaleTag(locale));
    // The name is checked before the text because some texts are the same in every language: "OK"
    // from the English set would pass a German row unnoticed.
    QCOMPARE(texts.localeName(), locale);
    QCOMPARE(text(texts), expected);
}

// Every text with values of the table in every language: the values filled into the English source
// and into the translators' translation from each catalogue.
void TestL10n::textsWithValues_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TextOf>("text");
    QTest::addColumn<QString>("expected");
    for (const QString& locale : kLocales) {
        const QHash<QString, QString> translations = translationsOf(locale);
        // The pattern is chosen per language first and filled afterwards, so a translation may put
        // %2 before %1. Where a translation leaves a placeholder out, as French does with the
        // title in appInstallationFailed, filledIn() finds nothing to replace and the value is not
        // expected.
        for (const TextWithValues& entry : kTextsWithValues) {
            QTest::addRow("%s/%s", qPrintable(locale), entry.key)
                << locale << entry.text << filledIn(textIn(translations, entry.source), entry.values);
        }
    }
}

void TestL10n::textsWithValues() {
    QFETCH(QString, locale);
    QFETCH(TextOf, text);
    QFETCH(QString, expected);

    QCOMPARE(text(kiosk::lookupTranslate(LocaleTag(locale))), expected);
}

// These strings are typed by hand and do not pass through readTranslationFile() or filledIn().
// They catch what the computed rows cannot, such as a changed space before the percent sign, which
// would alter the expected and the actual text alike.
void TestL10n::textsSpelledOut_data() {
    addTextRows(kTextsSpelledOut);
}

void TestL10n::textsSpelledOut() {
    QFETCH(QString, locale);
    QFETCH(TextOf, text);
    QFETCH(QString, expected);

    QCOMPARE(text(kiosk::lookupTranslate(LocaleTag(locale))), expected);
}

// The columns give the parts expected from a name, with an empty string for a part that is absent,
// and then the joined form. Together the rows demand a lower-case language, a capitalised script
// and an upper-case region, whatever case and separator came in.
void TestL10n::localeTag_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("bcp47");

    QTest::newRow("language") << u"fr"_s << u"fr"_s << QString() << QString() << u"fr"_s;
    QTest::newRow("region") << u"de-AT"_s << u"de"_s << QString() << u"AT"_s << u"de-AT"_s;
    QTest::newRow("script and region")
        << u"zh-Hans-CN"_s << u"zh"_s << u"Hans"_s << u"CN"_s << u"zh-Hans-CN"_s;
    QTest::newRow("script only") << u"sr-Latn"_s << u"sr"_s << u"Latn"_s << QString() << u"sr-Latn"_s;
    QTest::newRow("odd case") << u"ZH-hANS-cn"_s << u"zh"_s << u"Hans"_s << u"CN"_s << u"zh-Hans-CN"_s;
    // The underscore counts as a separator, and the encoding and the modifier are dropped, so only
    // "de" and "CH" remain.
    QTest::newRow("POSIX") << u"de_CH.UTF-8@euro"_s << u"de"_s << QString() << u"CH"_s << u"de-CH"_s;
    QTest::newRow("numeric region") << u"es-419"_s << u"es"_s << QString() << u"419"_s << u"es-419"_s;
    QTest::newRow("variant ignored") << u"en-US-posix"_s << u"en"_s << QString() << u"US"_s << u"en-US"_s;
    // Old language codes are replaced while the name is read, so later comparisons meet only "he"
    // and "id".
    QTest::newRow("deprecated Hebrew") << u"iw-IL"_s << u"he"_s << QString() << u"IL"_s << u"he-IL"_s;
    QTest::newRow("deprecated Indonesian") << u"in"_s << u"id"_s << QString() << QString() << u"id"_s;
    // Parsing does not ask whether a language is known or supported; that is decided by
    // resolveLocale() and isSupportedLocale().
    QTest::newRow("unknown language kept") << u"xq-XX"_s << u"xq"_s << QString() << u"XX"_s << u"xq-XX"_s;
}

void TestL10n::localeTag() {
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, country);
    QFETCH(QString, bcp47);

    const LocaleTag tag = LocaleTag::fromName(name);
    QCOMPARE(tag.languageCode(), language);
    QCOMPARE(tag.scriptCode(), script);
    QCOMPARE(tag.countryCode(), country);
    // The joined name must skip absent parts without leaving a separator behind: "sr" and "Latn"
    // with no region give "sr-Latn".
    QCOMPARE(tag.name(), bcp47);
}

void TestL10n::supportedLocales() {
    QStringList names;
    for (const LocaleTag& locale : kiosk::supportedLocales())
        names << locale.name();
    // Compared as a list, so the order counts too. German comes first, yet resolveLocale() is
    // expected to fall back to English, so the fallback is not simply the first entry.
    QCOMPARE(names, (QStringList{u"de"_s, u"en"_s, u"fr"_s}));
}

// The rows fix three rules. A region is dropped, so "de-AT" gives "de". A script is kept for a
// supported language, so "de-Latn-AT" gives "de-Latn". A language outside the supported ones gives
// plain "en", even when the name has a script, as "zh-Hans-CN" does.
void TestL10n::resolveLocale_data() {
    QTest::addColumn<std::optional<QString>>("system");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("German") << std::optional(u"de"_s) << u"de"_s;
    QTest::newRow("Austrian German") << std::optional(u"de-AT"_s) << u"de"_s;
    QTest::newRow("Swiss German, POSIX") << std::optional(u"de_CH.UTF-8"_s) << u"de"_s;
    QTest::newRow("Canadian French") << std::optional(u"fr-CA"_s) << u"fr"_s;
    QTest::newRow("British English") << std::optional(u"en-GB"_s) << u"en"_s;
    QTest::newRow("Spanish") << std::optional(u"es"_s) << u"en"_s;
    QTest::newRow("Italian") << std::optional(u"it-IT"_s) << u"en"_s;
    QTest::newRow("Japanese") << std::optional(u"ja-JP"_s) << u"en"_s;
    QTest::newRow("Chinese with script") << std::optional(u"zh-Hans-CN"_s) << u"en"_s;
    QTest::newRow("German with script") << std::optional(u"de-Latn-AT"_s) << u"de-Latn"_s;
    QTest::newRow("French with script") << std::optional(u"fr-Latn"_s) << u"fr-Latn"_s;
    QTest::newRow("Hebrew by its old code") << std::optional(u"iw"_s) << u"en"_s;
    QTest::newRow("upper case") << std::optional(u"FR-BE"_s) << u"fr"_s;
    // An empty name still goes through LocaleTag::fromName(), while the next row passes no locale
    // at all. Both must end in English.
    QTest::newRow("empty name") << std::optional(QString()) << u"en"_s;
    QTest::newRow("no locale") << std::optional<QString>() << u"en"_s;
}

void TestL10n::resolveLocale() {
    QFETCH(std::optional<QString>, system);
    QFETCH(QString, resolved);

    // Stays without a value only for the "no locale" row, so resolveLocale() sees the difference
    // between a missing locale and an empty name.
    std::optional<LocaleTag> preferred;
    if (system)
        preferred = LocaleTag::fromName(*system);
    QCOMPARE(kiosk::resolveLocale(preferred, kiosk::supportedLocales()).name(), resolved);
}

// Support depends on the language alone here. "de-Latn" keeps its script in resolveLocale() but
// reads the text set "de", and "es" is reported as unsupported yet still gets a usable set, the
// English one.
void TestL10n::lookupTranslate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("textSet");

    QTest::newRow("de") << u"de"_s << true << u"de"_s;
    QTest::newRow("en") << u"en"_s << true << u"en"_s;
    QTest::newRow("fr") << u"fr"_s << true << u"fr"_s;
    QTest::newRow("script ignored") << u"de-Latn"_s << true << u"de"_s;
    QTest::newRow("region ignored") << u"fr-CH"_s << true << u"fr"_s;
    QTest::newRow("unsupported reads English") << u"es"_s << false << u"en"_s;
}

void TestL10n::lookupTranslate() {
    QFETCH(QString, locale);
    QFETCH(bool, supported);
    QFETCH(QString, textSet);

    const LocaleTag tag = LocaleTag::fromName(locale);
    QCOMPARE(isSupportedLocale(tag), supported);
    QCOMPARE(kiosk::lookupTranslate(tag).localeName(), textSet);
}

// Rows in this order also show that a later choice removes the catalogues of an earlier one.
void TestL10n::currentLocale_data() {
    QTest::addColumn<std::optional<QString>>("system");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("allCategories");
    QTest::addColumn<QString>("qtCancel");

    QTest::newRow("Austrian German") << std::optional(u"de-AT"_s) << u"de"_s << u"Alle Kategorien"_s
                                     << u"Abbrechen"_s;
    QTest::newRow("Canadian French") << std::optional(u"fr-CA"_s) << u"fr"_s << u"Toutes les catégories"_s
                                     << u"Annuler"_s;
    // English follows French on purpose: with the French catalogues still installed, the lookups
    // through QCoreApplication would return "Toutes les catégories" and "Annuler". Keep an English
    // row after a translated one when adding rows.
    QTest::newRow("British English") << std::optional(u"en-GB"_s) << u"en"_s << u"All Categories"_s
                                     << u"Cancel"_s;
    QTest::newRow("German again") << std::optional(u"de"_s) << u"de"_s << u"Alle Kategorien"_s
                                  << u"Abbrechen"_s;
    QTest::newRow("Spanish") << std::optional(u"es-ES"_s) << u"en"_s << u"All Categories"_s << u"Cancel"_s;
    QTest::newRow("French with script")
        << std::optional(u"fr-Latn-FR"_s) << u"fr-Latn"_s << u"Toutes les catégories"_s << u"Annuler"_s;
    QTest::newRow("no locale") << std::optional<QString>() << u"en"_s << u"All Categories"_s << u"Cancel"_s;
}

void TestL10n::currentLocale() {
    QFETCH(std::optional<QString>, system);
    QFETCH(QString, resolved);
    QFETCH(QString, allCategories);
    QFETCH(QString, qtCancel);

    std::optional<LocaleTag> preferred;
    if (system)
        preferred = LocaleTag::fromName(*system);
    // This call has to come first, as the checks below read the process-wide state it sets.
    QCOMPARE(setCurrentLocale(preferred).name(), resolved);
    // The text set is named by language only, so "fr-Latn" is cut to "fr". The cut relies on
    // two-letter language codes, which all rows use.
    QCOMPARE(translate().localeName(), resolved.left(2));
    QCOMPARE(translate().allCategories(), allCategories);
    // The text set's catalogue is installed for QCoreApplication::translate as well,
    QCOMPARE(QCoreApplication::translate("Translate", "All Categories"), allCategories);
    // and Qt's own catalogue speaks the same language in the built-in dialogs.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
}

// Creates a QCoreApplication without a display connection; installed translators belong to that
// object.
QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
