#include "fileset_model.h"

#include "models/utils/icon_cache.h"

namespace kiosk {

namespace {

QString enumText(const char* typeName, const char* valueName) {
    return QLatin1String(typeName) + u'.' + QLatin1String(valueName);
}

// A colon is not part of the Base64 alphabet, so valid Base64 text cannot match. A scheme in upper
// case does not match either and goes to the decoder.
bool isWebAddress(const QByteArray& icon) {
    return icon.startsWith("http://") || icon.startsWith("https://");
}

} // namespace

QString toString(FilesetType type) {
    // Stays empty for a number outside the enumerators, which then prints as "FilesetType." alone.
    // Leaving out a default case lets compilers that warn about unhandled enumerators point here
    // when one is added.
    const char* name = "";
    switch (type) {
    case FilesetType::all:
        name = "all";
        break;
    case FilesetType::update:
        name = "update";
        break;
    case FilesetType::app:
        name = "app";
        break;
    case FilesetType::book:
        name = "book";
        break;
    case FilesetType::profile:
        name = "profile";
        break;
    }
    return enumText("FilesetType", name);
}

QString toString(FilesetRebootMode mode) {
    const char* name = "";
    switch (mode) {
    case FilesetRebootMode::none:
        name = "none";
        break;
    case FilesetRebootMode::soft:
        name = "soft";
        break;
    case FilesetRebootMode::hard:
        name = "hard";
        break;
    }
    return enumText("FilesetRebootMode", name);
}

QString toString(FilesetInstallability installability) {
    const char* name = "";
    switch (installability) {
    case FilesetInstallability::installable:
        name = "installable";
        break;
    case FilesetInstallability::uninstallable:
        name = "uninstallable";
        break;
    case FilesetInstallability::deviceRequiresMDMEnrolment:
        name = "deviceRequiresMDMEnrolment";
        break;
    case FilesetInstallability::dependencyIsNotInstallable:
        name = "dependencyIsNotInstallable";
        break;
    case FilesetInstallability::dependentIsInstalled:
        name = "dependentIsInstalled";
        break;
    case FilesetInstallability::installed:
        name = "installed";
        break;
    case FilesetInstallability::notInstalled:
        name = "notInstalled";
        break;
    case FilesetInstallability::notUninstallable:
        name = "notUninstallable";
        break;
    case FilesetInstallability::vppIsNotReinstallable:
        name = "vppIsNotReinstallable";
        break;
    case FilesetInstallability::reinstallable:
        name = "reinstallable";
        break;
    }
    return enumText("FilesetInstallability", name);
}

// iconUrl and iconData test isWebAddress in opposite senses, so at most one of them has a value; a
// missing icon gives neither.
std::optional<QString> FilesetModelBase::iconUrl() const {
    if (!m_fields.icon || !isWebAddress(*m_fields.icon))
        return std::nullopt;
    return QString::fromUtf8(*m_fields.icon);
}

FilesetModelBase::FilesetModelBase(Fields fields, FilesetInstallationStatusModel& statusModel)
    : m_fields(std::move(fields)), m_statusModel(&statusModel) {
    if (m_fields.icon && !isWebAddress(*m_fields.icon))
        m_decodedIcon = std::make_shared<DecodedIcon>();
}

std::optional<QByteArray> FilesetModelBase::iconData() const {
    // Decoded on first use rather than at construction: most of a large catalogue's icons are never
    // on screen.
    if (!m_decodedIcon)
        return std::nullopt;
    if (!m_decodedIcon->bytes)
        m_decodedIcon->bytes = IconCache::shared().decode(*m_fields.icon);
    return *m_decodedIcon->bytes;
}

// The lower-cased key is taken from title(), not from fields.title: the base class is built first
// and has moved the text out of fields by then.
FilesetModel::FilesetModel(Fields fields, FilesetInstallationStatusModel& statusModel,
                           std::optional<qint64> categoryId, std::optional<QString> categoryName)
    : FilesetModelBase(std::move(fields), statusModel), m_categoryId(categoryId),
      m_categoryName(std::move(categoryName)), m_lowerCaseTitle(title().toLower()) {}

// Two models that share a tracker read the same status, so this cannot tell that the status
// changed between two loads. Differences in description or reboot mode do not count here, but do
// in sameContent.
bool FilesetModel::operator==(const FilesetModel& other) const {
    return filesetRevisionId() == other.filesetRevisionId() && title() == other.title() &&
           status() == other.status() && type() == other.type() && icon() == other.icon() &&
           m_categoryName == other.m_categoryName;
}

FilesetDetailsModel::FilesetDetailsModel(Fields fields, FilesetInstallationStatusModel& statusModel,
                                         std::optional<QString> version, std::optional<QString> size,
                                         std::optional<QDateTime> releaseDate)
    : FilesetModelBase(std::move(fields), statusModel), m_version(std::move(version)),
      m_size(std::move(size)), m_releaseDate(std::move(releaseDate)) {}

// Version, size and release date are left out; sameContent is the comparison that includes them.
bool FilesetDetailsModel::operator==(const FilesetDetailsModel& other) const {
    return filesetRevisionId() == other.filesetRevisionId() && title() == other.title() &&
           status() == other.status() && description() == other.description() && icon() == other.icon();
}

bool isNotInstalledUpdate(const FilesetModel& fileset) {
    if (fileset.type() != FilesetType::update)
        return false;
    // Statuses not listed count as not installed, failures included: an update in
    // pendingInstallation, installationError or timeout gives true, and so will a new status
    // unless it is added above. Since the status is live, a sort that uses this needs it to hold
    // still until the sort ends.
    switch (fileset.status()) {
    case FilesetStatus::installed:
    case FilesetStatus::pendingUninstallation:
    case FilesetStatus::uninstallationRequestSent:
    case FilesetStatus::uninstallationError:
        return false;
    default:
        return true;
    }
}

} // namespace kiosk
