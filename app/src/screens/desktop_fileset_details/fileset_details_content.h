#pragma once

// What the details screen shows of a loaded fileset: the description rules, the status box, the
// information items and which extra buttons the app bar offers.
//
//   DescriptionText d(details.description());
//   d.isHtml(); d.isLong();
//   d.fullView(); d.foldedView();           // HTML prepared for the renderer, or plain text
//   formatReleaseDate(*details.releaseDate())  // "13 May 2024", in US English in every language

#include "models/fileset_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace kiosk {

// "<br />" becomes a non-breaking space, so an empty line made of a lone break collapses.
QString replaceEmptyLines(const QString& text);
// Every "font-family:...;" declaration removed: descriptions use the kiosk's font.
QString removeFontFamily(const QString& text);
QString formatHtml(const QString& text);

class DescriptionText {
public:
    // Characters of the raw description that the folded view keeps.
    static constexpr qsizetype maxLength = 1000;

    explicit DescriptionText(QString description);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Tags and character references each count as one character (a space).
    const QString& strippedText() const { return m_stripped; }
    bool isLong() const { return m_stripped.size() > maxLength; }
    // At least one tag or character reference.
    bool isHtml() const { return m_stripped.size() != m_text.size(); }

    // The views as the screen renders them: HTML wrapped in the renderer's style, or plain text.
    QString fullView() const;
    // The first maxLength characters followed by "..." (HTML); the whole text for plain text, which
    // the screen cuts after six lines.
    QString foldedView() const;

    // Gives every element 16-pixel text with a line height of 1.5.
    static QString styledForRenderer(const QString& html);

private:
    QString m_text;
    QString m_stripped;
};

QString formatReleaseDate(const QDateTime& releaseDate);

// The status box under the header.
struct FilesetStatusDisplay {
    // progress: a running request whose progress the daemon reports; text is the percentage.
    enum class Kind { none, dependencyProblem, failure, installed, progress };

    Kind kind = Kind::none;
    QString text;
    std::optional<int> progressPercent;

    bool operator==(const FilesetStatusDisplay&) const = default;
};

FilesetStatusDisplay filesetStatusDisplay(const FilesetModelBase& fileset);

struct FilesetInformationItem {
    QString icon;
    QString label;
    QString value;

    bool operator==(const FilesetInformationItem&) const = default;
};

// Release date, version and size, each only when known.
QList<FilesetInformationItem> filesetInformationItems(const FilesetDetailsModel& details);

// "Reinstall" beside the actions: a non-VPP fileset that is installed or whose last request failed.
bool reinstallShown(const FilesetModelBase& fileset);
// "Go to App Store": a VPP fileset with a store address.
bool goToAppStoreShown(const FilesetModelBase& fileset);

} // namespace kiosk
