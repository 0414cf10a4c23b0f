#include "screens/desktop_fileset_details/fileset_details_content.h"

#include "models/fileset_status_report.h"
#include "gen_l10n/app_localizations.h"

#include <QLocale>
#include <QRegularExpression>

namespace kiosk {

// Only this exact spelling is replaced; other forms of the break tag stay as they are.
QString replaceEmptyLines(const QString& text) {
    QString result = text;
    return result.replace(QStringLiteral("<br />"), QStringLiteral("&nbsp;"));
}

// For example, "color:red;font-family:Arial;margin:0;" becomes "color:red;margin:0;". A
// declaration without a closing semicolon is kept.
QString removeFontFamily(const QString& text) {
    // Shortest match, within one line ('.' does not match line breaks).
    static const QRegularExpression fontFamily(QStringLiteral("font-family:(.*?);"));
    QString result = text;
    return result.remove(fontFamily);
}

QString formatHtml(const QString& text) {
    return removeFontFamily(replaceEmptyLines(text));
}

// m_stripped copies m_text, so m_text must stay declared first in the class. A match has at least
// two characters and shrinks to one space, which is why isHtml can simply compare lengths:
// "<b>Hi</b>" goes from 9 characters to 4.
DescriptionText::DescriptionText(QString description) : m_text(std::move(description)), m_stripped(m_text) {
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    m_stripped.replace(markup, QStringLiteral(" "));
}

QString DescriptionText::styledForRenderer(const QString& html) {
    return QStringLiteral("<html><head><style>* { font-size: 16px; line-height: 150%; }</style></head><body>") +
           html + QStringLiteral("</body></html>");
}

QString DescriptionText::fullView() const {
    return isHtml() ? styledForRenderer(formatHtml(m_text)) : m_text;
}

QString DescriptionText::foldedView() const {
    if (!isHtml())
        return m_text;
    // The cut counts markup characters too and may fall inside a tag; the renderer copes.
    return styledForRenderer(formatHtml(m_text.left(maxLength) + QStringLiteral("...")));
}

QString formatReleaseDate(const QDateTime& releaseDate) {
    // The pattern "d MMM y" ("14 May 2024"): Qt spells the full year "yyyy", a lone "y" is literal.
    static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    // The date is read in the time zone the value carries; nothing is converted to local time.
    return usEnglish.toString(releaseDate.date(), QStringLiteral("d MMM yyyy"));
}

FilesetStatusDisplay filesetStatusDisplay(const FilesetModelBase& fileset) {
    using Kind = FilesetStatusDisplay::Kind;
    const FilesetStatus status = fileset.status();
    // Tested ahead of installed, so an installed fileset that another one depends on shows the
    // problem instead of "installed".
    const bool dependencyProblem = fileset.installability() == FilesetInstallability::dependencyIsNotInstallable ||
                                   fileset.uninstallability() == FilesetInstallability::dependentIsInstalled;
    const bool failure = isInstallErrorStatus(status) || status == FilesetStatus::timeout;
    if (dependencyProblem || failure) {
        const QString text = getInstallationErrorMessage(status, fileset.installability(), fileset.uninstallability())
                                 .value_or(QString());
        // A dependency problem outranks a failed status when both hold. The text is empty if there
        // is no message for the combination.
        return {dependencyProblem ? Kind::dependencyProblem : Kind::failure, text};
    }
    if (status == FilesetStatus::installed)
        return {Kind::installed, translate().installed()};
    // Without a progress to show, the default result leaves the kind at none, so there is no box.
    if (const std::optional<double> progress = fileset.statusModel().shownProgress()) {
        const int percent = progressPercent(*progress);
        return {Kind::progress, translate().progressPercent(percent), percent};
    }
    return {};
}

// Entries follow the order of these checks: with only a version and a size known, the list holds
// two, version first.
QList<FilesetInformationItem> filesetInformationItems(const FilesetDetailsModel& details) {
    const Translate& texts = translate();
    QList<FilesetInformationItem> items;
    if (details.releaseDate())
        items.append({QStringLiteral("recently-viewed"), texts.updated(), formatReleaseDate(*details.releaseDate())});
    if (details.version())
        items.append({QStringLiteral("version"), texts.version(), *details.version()});
    if (details.size())
        items.append({QStringLiteral("package"), texts.size(), *details.size()});
    return items;
}

bool reinstallShown(const FilesetModelBase& fileset) {
    const FilesetStatus status = fileset.status();
    return !fileset.isVpp() && (status == FilesetStatus::installed || status == FilesetStatus::uninstallationError ||
                                isInstallErrorStatus(status));
}

bool goToAppStoreShown(const FilesetModelBase& fileset) {
    return fileset.isVpp() && fileset.itunesStoreUrl().has_value();
}

} // namespace kiosk
