#pragma once

// The user-visible texts of the current locale, and the choice of that locale.
//
//   setCurrentLocale(systemLocale());                       // once, by the app root
//   const Translate& texts = translate();
//   label->setText(texts.allTypes());                        // "All Types" / "Alle Typen" / "Tous les types"
//   snackBar(texts.appInstallationSuccessful(title));         // "<title> successfully installed"
//
// Every text is a member: plain texts (one line each in the table plain_texts.inc) return the text,
// the others (one entry each in texts_with_values.inc) take their values. The English text is the source text of the Qt Linguist
// context "Translate"; the German and French text sets look it up in their own compiled catalogue,
// so a text set speaks its language whatever translators the application has installed.

#include <QList>
#include <QString>
#include <QTranslator>
#include <optional>
#include <span>

namespace kiosk {

class Translate {
public:
    virtual ~Translate() = default;
    Translate(const Translate&) = delete;
    Translate& operator=(const Translate&) = delete;

    // Canonical name of the text set's locale: "en", "de" or "fr".
    virtual QString localeName() const = 0;

    // The plain texts of the table, one member each.
#define KIOSK_PLAIN_TEXT(name, source) QString name() const;
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT

    // The texts that take values, one member each.
#define KIOSK_TEXT_WITH_VALUES(name, parameters, values, source) QString name parameters const;
#define KIOSK_COUNT_TEXT(name, sourceForOne, sourceForMore) QString name(int count) const;
#include "gen_l10n/texts_with_values.inc"
#undef KIOSK_COUNT_TEXT
#undef KIOSK_TEXT_WITH_VALUES

    // The same in every language
    QString information() const { return QStringLiteral("Information"); }
    QString version() const { return QStringLiteral("Version"); }
    QString boosters() const { return QStringLiteral("Boosters"); }
    QString ssl() const { return QStringLiteral("SSL"); }
    QString ok() const { return QStringLiteral("OK"); }

protected:
    Translate() = default;

    // This text set's form of an English source text of the context "Translate".
    virtual QString text(const char* source) const = 0;
};

// One plain text of the table: its name, its member of Translate and its English source text.
struct PlainText {
    const char* name;
    QString (Translate::*text)() const;
    const char* source;
};

// Every plain text of the table, in its order.
std::span<const PlainText> plainTexts();

class TranslateEn final : public Translate {
public:
    QString localeName() const override { return QStringLiteral("en"); }

protected:
    QString text(const char* source) const override { return QString::fromUtf8(source); }
};

// A text set whose texts come from its compiled Qt Linguist catalogue ":/i18n/kiosk_<locale>.qm".
class CatalogueTranslate : public Translate {
public:
    QString localeName() const override { return m_localeName; }

    // The catalogue itself, which the application installs while this text set is current.
    QTranslator& catalogue() { return m_catalogue; }

protected:
    explicit CatalogueTranslate(QString localeName);
    QString text(const char* source) const override;

private:
    QString m_localeName;
    QTranslator m_catalogue;
};

class TranslateDe final : public CatalogueTranslate {
public:
    TranslateDe() : CatalogueTranslate(QStringLiteral("de")) {}
};

class TranslateFr final : public CatalogueTranslate {
public:
    TranslateFr() : CatalogueTranslate(QStringLiteral("fr")) {}
};

// A locale as the system names it: the language code, and the script and region codes only where
// the name gives them (QLocale always fills in a likely script, which would hide that difference).
class LocaleTag {
public:
    // Deprecated language codes are replaced by their current ones, as QLocale knows them ("iw" -> "he").
    explicit LocaleTag(QStringView languageCode, QStringView scriptCode = {}, QStringView countryCode = {});

    // Reads a BCP 47 or POSIX name: "de", "de-AT", "zh-Hans-CN", "de_AT.UTF-8". Variants are ignored.
    static LocaleTag fromName(QStringView name);

    const QString& languageCode() const { return m_languageCode; } // lower case
    const QString& scriptCode() const { return m_scriptCode; }     // title case ("Hans"), or empty
    const QString& countryCode() const { return m_countryCode; }   // upper case ("AT"), or empty
    // BCP 47 form: "de", "de-AT", "zh-Hans-CN".
    QString name() const;

    friend bool operator==(const LocaleTag&, const LocaleTag&) = default;

private:
    QString m_languageCode;
    QString m_scriptCode;
    QString m_countryCode;
};

// The system's preferred locale; none when the system names no language (the "C" locale).
std::optional<LocaleTag> systemLocale();

// The locales with a text set, in order: "de", "en", "fr".
const QList<LocaleTag>& supportedLocales();

bool isSupportedLocale(const LocaleTag& locale);

// The locale to use for the system's preferred one: the supported locale of its language (with the
// system's script code, where it names one), otherwise English. The region never matters.
LocaleTag resolveLocale(const std::optional<LocaleTag>& preferred, const QList<LocaleTag>& supported);

// The text set of a locale, chosen by its language code alone. Resolution never yields a language
// without a text set; should one arrive anyway, it reads English rather than nothing.
const Translate& lookupTranslate(const LocaleTag& locale);

// Makes the text set of the resolved preferred locale current and installs its catalogue and Qt's own
// catalogues for built-in controls into the application, in place of those of an earlier choice.
// Returns the resolved locale.
LocaleTag setCurrentLocale(const std::optional<LocaleTag>& preferred);

// The text set of the current locale; English until a locale is chosen.
const Translate& translate();

} // namespace kiosk
