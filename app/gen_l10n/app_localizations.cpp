#include "app_localizations.h"

#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <vector>

namespace kiosk {

namespace {

// Puts the values in for %1, %2, ... in one pass, so a value that itself contains "%2" stays as it
// is. A language may leave a value out (the French failed-installation text has no title), which
// QString::arg would report as a warning in the log.
QString fill(QStringView pattern, std::initializer_list<QStringView> values) {
    QString result;
    // The pattern's length is just a starting capacity; the result grows when the values are
    // longer than their placeholders.
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A placeholder is a percent sign followed by one digit from 1 to the number of values.
        // With two values, "%2" takes the second, while "%0", "%3" and a percent sign at the very
        // end are copied as they stand. One digit is read, so "%12" is the first value followed by
        // a 2, and a pattern can address nine values at most.
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            const int index = pattern[i + 1].digitValue();
            if (index >= 1 && index <= int(values.size())) {
                result += values.begin()[index - 1];
                // Steps over the digit; the loop's own increment steps over the percent sign. The
                // inserted value is not scanned again, because the loop walks the pattern and not
                // the result.
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

const QString& asText(const QString& value) {
    return value;
}

QString asText(int value) {
    return QString::number(value);
}

// A pattern waiting for its values: Fill{pattern}(title, reason).
struct Fill {
    QString pattern;

    QString operator()(const auto&... values) const { return fill(pattern, {QStringView(asText(values))...}); }
};

} // namespace

// The plain texts: each looks its English source up in the text set's catalogue.
#define KIOSK_PLAIN_TEXT(name, source)                                                                       \
    QString Translate::name() const {                                                                        \
        return text(source);                                                                                 \
    }
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT

std::span<const PlainText> plainTexts() {
    static const PlainText table[] = {
#define KIOSK_PLAIN_TEXT(name, source) {#name, &Translate::name, source},
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT
    };
    return table;
}

// The texts with values: each fills the values into its source's form in the text set's catalogue.
#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source)                                             \
    QString Translate::name parameters const {                                                               \
        return Fill{text(source)} values;                                                                    \
    }
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore)                                                  \
    QString Translate::name(int count) const {                                                               \
        return count == 1 ? text(sourceForOne) : Fill{text(sourceForMore)}(count);                           \
    }
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES

// Loads the catalogue once, when the text set is built; a locale name of "de" leads to
// ":/i18n/kiosk_de.qm" in the application's resources. The path is built from m_localeName because
// the parameter has already been moved from.
CatalogueTranslate::CatalogueTranslate(QString localeName) : m_localeName(std::move(localeName)) {
    const QString file = QStringLiteral(":/i18n/kiosk_%1.qm").arg(m_localeName);
    // A failed load is logged and does not stop the kiosk. The catalogue then stays empty, each
    // lookup comes back empty, and text() returns the English source.
    if (!m_catalogue.load(file))
        getPrefixLogger(QStringLiteral("[l10n] ")).e(QStringLiteral("Cannot load %1").arg(file));
}

QString CatalogueTranslate::text(const char* source) const {
    // The context has to be the same "Translate" that the QT_TRANSLATE_NOOP marks name, because a
    // catalogue finds a text by context and source together.
    const QString translated = m_catalogue.translate("Translate", source);
    // An empty result means the catalogue has no translation for this source, so the user sees
    // English instead of a blank label.
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

namespace {

// Brings different spellings of a language to one code, so that later comparisons can be plain
// string comparisons: "DE" and "deu" become "de", and the outdated "iw" becomes "he".
QString currentLanguageCode(QStringView code) {
    const QString lower = code.toString().toLower();
    const QLocale::Language language = QLocale::codeToLanguage(lower);
    // QLocale gives AnyLanguage for a code it does not know. Turning that back into a code would
    // lose the input, so the lower-case original is kept; it then simply matches no supported
    // language.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return lower;
    return QLocale::languageToCode(language);
}

// Four letters, as in "Hant" or "Latn". The length test also keeps out an empty subtag, for which
// all_of alone would be true.
bool isScriptCode(QStringView subtag) {
    return subtag.size() == 4 && std::ranges::all_of(subtag, [](QChar c) { return c.isLetter(); });
}

// Two letters, as in "AT", or three digits, as in "419" for Latin America. Case does not matter
// here, because the LocaleTag constructor puts the code in upper case.
bool isCountryCode(QStringView subtag) {
    const auto all = [&](auto predicate) { return std::ranges::all_of(subtag, predicate); };
    return (subtag.size() == 2 && all([](QChar c) { return c.isLetter(); })) ||
           (subtag.size() == 3 && all([](QChar c) { return c.isDigit(); }));
}

} // namespace

// Normalises all three parts, so tags built from differently written names compare equal: "DE",
// "lATN", "at" become "de", "Latn", "AT". An empty script or country stays empty, which name() and
// resolveLocale read as not given. The parts are copied into strings of the tag's own, so the
// views need to last no longer than the call.
LocaleTag::LocaleTag(QStringView languageCode, QStringView scriptCode, QStringView countryCode)
    : m_languageCode(currentLanguageCode(languageCode)),
      m_scriptCode(scriptCode.left(1).toString().toUpper() + scriptCode.mid(1).toString().toLower()),
      m_countryCode(countryCode.toString().toUpper()) {}

LocaleTag LocaleTag::fromName(QStringView name) {
    // POSIX names may end in a codeset and a modifier: "de_AT.UTF-8@euro".
    for (QChar end : {u'.', u'@'}) {
        // "de_AT.UTF-8@euro" is cut at the dot to "de_AT", which leaves no "@" to find. The second
        // pass serves names without a codeset, such as "de_DE@euro".
        if (const qsizetype at = name.indexOf(end); at >= 0)
            name.truncate(at);
    }
    // Accepts both "de_AT" and "de-AT". The list has to stay alive until the return, because
    // script and country are views into its strings. Splitting an empty name still gives one empty
    // entry, so first() below has something to return.
    const QStringList subtags = name.toString().replace(u'_', u'-').split(u'-');
    QStringView script;
    QStringView country;
    qsizetype next = 1;
    // The script is optional and stands before the country, so next moves on only when a script
    // was found. "zh_Hant_TW" gives script Hant and country TW; in "de_AT" the same position 1 is
    // tested again as a country. Other subtags are ignored: "ca-valencia" becomes just "ca".
    if (next < subtags.size() && isScriptCode(subtags[next]))
        script = subtags[next++];
    if (next < subtags.size() && isCountryCode(subtags[next]))
        country = subtags[next];
    return LocaleTag(subtags.first(), script, country);
}

// Joins the parts that are present with hyphens, whatever separator the tag was read with: "de",
// "de-AT" or "zh-Hant-TW". Leaving out empty parts avoids doubled or trailing hyphens, and
// resolveLocale relies on a tag with a language alone giving just its code.
QString LocaleTag::name() const {
    QStringList subtags{m_languageCode};
    for (const QString& subtag : {m_scriptCode, m_countryCode}) {
        if (!subtag.isEmpty())
            subtags << subtag;
    }
    return subtags.join(u'-');
}

std::optional<LocaleTag> systemLocale() {
    const QLocale system = QLocale::system();
    // The C locale names no language, so it counts as no preference, and resolveLocale turns that
    // into English.
    if (system.language() == QLocale::C)
        return std::nullopt;
    // The first UI language is the one the user wants to read, which can differ from the locale
    // used for dates and numbers. The locale's own name serves when the system lists no UI
    // languages.
    const QStringList preferred = system.uiLanguages();
    return LocaleTag::fromName(preferred.isEmpty() ? system.name() : preferred.first());
}

const QList<LocaleTag>& supportedLocales() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry is a language alone, which resolveLocale needs for its comparison with
    // name(). Another language also needs a text set in TextSets and a case in catalogueTextSet;
    // without these it would be accepted here but shown in English.
    static const QList<LocaleTag> locales{LocaleTag(u"de"), LocaleTag(u"en"), LocaleTag(u"fr")};
    return locales;
}

// Compares the language alone, so "de-AT" counts as supported through "de".
bool isSupportedLocale(const LocaleTag& locale) {
    return std::ranges::any_of(supportedLocales(), [&](const LocaleTag& supported) {
        return supported.languageCode() == locale.languageCode();
    });
}

// Reduces a preference to something the text sets can serve. "de-AT" becomes "de", "it" and no
// preference become English, and "de-Latn-AT" becomes "de-Latn". English is returned even if the
// supported list does not contain it.
LocaleTag resolveLocale(const std::optional<LocaleTag>& preferred, const QList<LocaleTag>& supported) {
    const LocaleTag english(u"en");
    if (!preferred)
        return english;
    // Compares the full name of a supported entry with the bare language code of the preference,
    // so an entry that carried a script or country would never match.
    const auto match = std::ranges::find_if(
        supported, [&](const LocaleTag& locale) { return locale.name() == preferred->languageCode(); });
    if (match == supported.end())
        return english;
    if (preferred->scriptCode().isEmpty())
        return *match;
    // A script that was asked for is kept while the country is dropped. The result need not be in
    // the supported list, but text sets and catalogues are chosen by language code, so "de-Latn"
    // still gets the German ones.
    return LocaleTag(preferred->languageCode(), preferred->scriptCode());
}

namespace {

// All three sets are built together, so both catalogues are loaded at the first use of any text
// set, even when the language turns out to be English. Switching language later needs no further
// loading of the kiosk's own texts.
struct TextSets {
    TranslateEn english;
    TranslateDe german;
    TranslateFr french;
};

TextSets& textSets() {
    // One instance for the whole program. CurrentLocale and the application's translator list hold
    // pointers into it, so it must not be copied, moved or rebuilt.
    static TextSets sets;
    return sets;
}

// Returns null for English and for a language without a catalogue; callers take that as the sign
// to use the English set. The pointer is not const because setCurrentLocale has to install the
// set's translator.
CatalogueTranslate* catalogueTextSet(const LocaleTag& locale) {
    if (locale.languageCode() == u"de")
        return &textSets().german;
    if (locale.languageCode() == u"fr")
        return &textSets().french;
    return nullptr;
}

// What the last choice of locale put in place.
struct CurrentLocale {
    // Starting with English lets translate() work before setCurrentLocale has been called. This
    // initialiser also makes textSets() finish its construction before this state does, so the
    // text sets are destroyed after it.
    const Translate* textSet = &textSets().english;
    // Holds the translators in the order of installation without owning them: the kiosk's own
    // belongs to its text set, Qt's belong to qtCatalogues.
    QList<QTranslator*> installed;
    // Each catalogue is held through a pointer, so the addresses in installed stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<QTranslator>> qtCatalogues;
};

CurrentLocale& current() {
    static CurrentLocale state;
    return state;
}

// Qt's own texts of the built-in controls and dialogs.
constexpr const char* kQtCatalogues[] = {"qtbase", "qtdeclarative"};

} // namespace

// Gives the texts of any locale and leaves the current one as it is. The reference points into the
// static sets and stays valid when the language changes. An unsupported language gets English.
const Translate& lookupTranslate(const LocaleTag& locale) {
    if (const CatalogueTranslate* textSet = catalogueTextSet(locale))
        return *textSet;
    return textSets().english;
}

// Switches the whole application to the best match for the preference and returns the locale
// really used, which may differ: "fr-CA" gives "fr". It can be called again at any time to change
// language. The application object has to exist for German and French, since installTranslator
// fails without one.
LocaleTag setCurrentLocale(const std::optional<LocaleTag>& preferred) {
    const LocaleTag locale = resolveLocale(preferred, supportedLocales());
    CurrentLocale& state = current();
    // The old translators leave the application first. Clearing qtCatalogues destroys the ones it
    // owns, and until then the raw pointers in installed are still needed to remove them.
    for (QTranslator* translator : std::as_const(state.installed))
        QCoreApplication::removeTranslator(translator);
    state.installed.clear();
    state.qtCatalogues.clear();
    // The text set is switched before the new translators go in. installTranslator makes Qt send a
    // LanguageChange event, and code that reads translate() again in response then gets the new
    // language.
    state.textSet = &lookupTranslate(locale);

    // English is the source language of our texts and of Qt's: nothing to install.
    CatalogueTranslate* textSet = catalogueTextSet(locale);
    if (!textSet)
        return locale;
    state.installed << &textSet->catalogue();
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* module : kQtCatalogues) {
        auto catalogue = std::make_unique<QTranslator>();
        // Built from the language code alone, so "de-Latn" still finds "qtbase_de".
        const QString file = QStringLiteral("%1_%2").arg(QLatin1StringView(module), locale.languageCode());
        // A missing Qt catalogue costs only the translation of Qt's own controls: it is logged,
        // skipped, and the kiosk's texts still change language. The unique_ptr frees the unused
        // translator.
        if (!catalogue->load(file, directory)) {
            getPrefixLogger(QStringLiteral("[l10n] "))
                .w(QStringLiteral("Qt's catalogue %1 is missing in %2").arg(file, directory));
            continue;
        }
        // The raw pointer is taken before the move, which leaves catalogue empty.
        state.installed << catalogue.get();
        state.qtCatalogues.push_back(std::move(catalogue));
    }
    // Installed after loading, so the application sees complete catalogues. Qt searches the last
    // installed translator first, which puts Qt's own catalogues ahead of the kiosk's.
    for (QTranslator* translator : std::as_const(state.installed))
        QCoreApplication::installTranslator(translator);
    return locale;
}

// Returns the set chosen at the moment of the call. A reference kept across a change of locale
// goes on giving the previous language, so call this again for each text.
const Translate& translate() {
    return *current().textSet;
}

} // namespace kiosk
