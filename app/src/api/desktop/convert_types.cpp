#include "convert_types.h"

#include "utils/logging/logger.h"

#include <QRegularExpression>

namespace kiosk {

namespace {

// ISO 8601 in either form: Qt reads the extended one ("2024-03-01T10:20:30Z"); the basic one
// ("20240301T102030Z") is rewritten into it first.
QDateTime parseIsoDateTime(const QString& text) {
    // Groups 1 to 3 hold the date, 4 to 7 the hour, minute, second and fraction, 8 the Z, 9 and 10
    // the offset's hours and minutes. "20240301T1020+01" matches with 6, 7, 8 and 10 unset. Being
    // static, the pattern is built once.
    static const QRegularExpression basic(QStringLiteral(
        R"(^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(?:(\d{2})(?:[.,](\d+))?)?)?(?:(Z)|([+-]\d{2})(\d{2})?)?$)"));
    const QRegularExpressionMatch match = basic.match(text);
    // Text with dashes and colons does not match and goes to Qt as it stands; so does malformed
    // text, for which Qt returns an invalid date.
    if (!match.hasMatch())
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    QString extended = match.captured(1) + u'-' + match.captured(2) + u'-' + match.captured(3);
    if (match.hasCaptured(4)) {
        extended += u'T' + match.captured(4) + u':' + match.captured(5);
        if (match.hasCaptured(6))
            extended += u':' + match.captured(6);
        if (match.hasCaptured(7))
            extended += u'.' + match.captured(7);
    }
    // An offset of hours alone is given minutes, so "20240301T1020+01" ends as
    // "2024-03-01T10:20+01:00".
    if (match.hasCaptured(8))
        extended += u'Z';
    else if (match.hasCaptured(9))
        extended += match.captured(9) + u':' + (match.hasCaptured(10) ? match.captured(10) : QStringLiteral("00"));
    return QDateTime::fromString(extended, Qt::ISODateWithMs);
}

FilesetModelBase::Fields baseFields(const KioskFileset& fileset, const QSet<qint64>& profileIds) {
    const KioskInfo& info = fileset.kioskInfo;
    FilesetModelBase::Fields fields;
    fields.filesetRevisionId = fileset.filesetRevisionId;
    fields.title = info.title().value_or(QString());
    fields.type = getFilesetType(fileset, profileIds);
    fields.icon = info.iconData;
    fields.publisher = info.publisher();
    fields.itunesStoreUrl = info.itunesStoreUrl();
    if (fileset.installability)
        fields.installability = installabilityFromWire(*fileset.installability);
    if (fileset.uninstallability)
        fields.uninstallability = installabilityFromWire(*fileset.uninstallability);
    if (fileset.rebootMode)
        fields.rebootMode = rebootModeFromWire(*fileset.rebootMode);
    fields.description = info.description().value_or(QString());
    // Without an explicit flag, apps and books count as VPP, profiles and updates do not. The
    // default reads fields.type, so the type has to be set before this.
    fields.isVpp =
        fileset.isVpp.value_or(fields.type == FilesetType::app || fields.type == FilesetType::book);
    return fields;
}

// An unreadable date is left out rather than failing the whole load.
std::optional<QDateTime> parseReleaseDate(const KioskFileset& fileset) {
    const std::optional<QString> text = fileset.kioskInfo.releaseDate();
    if (!text)
        return std::nullopt;
    const QDateTime parsed = parseIsoDateTime(*text);
    if (!parsed.isValid()) {
        logger().w(QStringLiteral("Release date \"%1\" of fileset %2 is not an ISO 8601 date, leaving it out")
                       .arg(*text)
                       .arg(fileset.filesetRevisionId));
        return std::nullopt;
    }
    // Text with Z or an offset moves to this computer's zone: 10:20Z becomes 11:20 at UTC+1. Text
    // without a zone is read as local time and keeps its hour.
    return parsed.toLocalTime();
}

} // namespace

// Gives no value for normalFileset, so that getFilesetType goes on to its other signs.
std::optional<FilesetType> filesetTypeFromWire(KioskInfoFilesetType type) {
    switch (type) {
    case KioskInfoFilesetType::appStoreMacApp:
    case KioskInfoFilesetType::appStoreiOSApp:
    case KioskInfoFilesetType::appStoreUniversalApp:
    case KioskInfoFilesetType::autoPkg:
    case KioskInfoFilesetType::winget:
        return FilesetType::app;
    case KioskInfoFilesetType::appStoreBook:
        return FilesetType::book;
    case KioskInfoFilesetType::profile:
        return FilesetType::profile;
    case KioskInfoFilesetType::osUpdate:
        return FilesetType::update;
    case KioskInfoFilesetType::normalFileset:
        break;
    }
    return std::nullopt;
}

FilesetStatus filesetStatusFromWire(KioskFilesetStatus wireStatus) {
    switch (wireStatus) {
    case KioskFilesetStatus::notInstalled:
    case KioskFilesetStatus::appStoreLicenseAssociated:
        return FilesetStatus::notInstalled;
    case KioskFilesetStatus::waitingForInstallation:
    case KioskFilesetStatus::downloading:
    case KioskFilesetStatus::installing:
    case KioskFilesetStatus::reinstall:
    case KioskFilesetStatus::appStoreNoLicenseNeeded:
    case KioskFilesetStatus::appStoreInstalling:
    case KioskFilesetStatus::waitingForDownload:
    case KioskFilesetStatus::mdmOsUpdatePreparing:
        return FilesetStatus::pendingInstallation;
    case KioskFilesetStatus::installed:
    case KioskFilesetStatus::appStoreInstalled:
        return FilesetStatus::installed;
    case KioskFilesetStatus::uninstalling:
        return FilesetStatus::pendingUninstallation;
    case KioskFilesetStatus::installFailed:
        return FilesetStatus::installationError;
    case KioskFilesetStatus::appStoreVppUserNotAssociated:
        return FilesetStatus::appStoreVppUserNotAssociated;
    case KioskFilesetStatus::appStoreFatalError:
        return FilesetStatus::appStoreFatalError;
    case KioskFilesetStatus::appStoreNotEnoughLicenses:
        return FilesetStatus::appStoreNotEnoughLicenses;
    case KioskFilesetStatus::appStoreNoVppUser:
        return FilesetStatus::appStoreNoVppUser;
    case KioskFilesetStatus::appStoreVppUserRetired:
        return FilesetStatus::appStoreVppUserIsRetired;
    case KioskFilesetStatus::appStoreNoVppToken:
        return FilesetStatus::appStoreNoVppToken;
    case KioskFilesetStatus::appStoreAssetNotDeviceAssignable:
        return FilesetStatus::appStoreAssetNotDeviceAssignable;
    case KioskFilesetStatus::mdmEnrollmentMissing:
        return FilesetStatus::mdmEnrollmentMissing;
    case KioskFilesetStatus::invalid:
        return FilesetStatus::invalid;
    }
    // Not a value of the enum: treated like a wire text the map does not know.
    return FilesetStatus::notInstalled;
}

// The mode must be one of the listed enumerators: Q_UNREACHABLE lets the compiler assume that no
// other value arrives, so a new enumerator needs its own case here. installabilityFromWire has the
// same precondition.
FilesetRebootMode rebootModeFromWire(KioskFilesetRebootMode mode) {
    switch (mode) {
    case KioskFilesetRebootMode::none:
        return FilesetRebootMode::none;
    case KioskFilesetRebootMode::soft:
        return FilesetRebootMode::soft;
    case KioskFilesetRebootMode::hard:
        return FilesetRebootMode::hard;
    }
    Q_UNREACHABLE();
}

FilesetInstallability installabilityFromWire(KioskFilesetInstallability installability) {
    using W = KioskFilesetInstallability;
    using A = FilesetInstallability;
    switch (installability) {
    case W::installable:
        return A::installable;
    case W::uninstallable:
        return A::uninstallable;
    case W::deviceRequiresMDMEnrolment:
        return A::deviceRequiresMDMEnrolment;
    case W::dependencyIsNotInstallable:
        return A::dependencyIsNotInstallable;
    case W::dependentIsInstalled:
        return A::dependentIsInstalled;
    case W::installed:
        return A::installed;
    case W::notInstalled:
        return A::notInstalled;
    case W::notUninstallable:
        return A::notUninstallable;
    case W::reinstallable:
        return A::reinstallable;
    case W::vppIsNotReinstallable:
        return A::vppIsNotReinstallable;
    }
    Q_UNREACHABLE();
}

// The first sign that applies decides. A normalFileset with the update flag set and its revision
// in profileIds comes out as update, because the flag is tested before the set; an absent flag
// counts as false.
FilesetType getFilesetType(const KioskFileset& fileset, const QSet<qint64>& profileIds) {
    if (fileset.kioskInfo.filesetType)
        if (const std::optional<FilesetType> mapped = filesetTypeFromWire(*fileset.kioskInfo.filesetType))
            return *mapped;
    if (fileset.update.value_or(false))
        return FilesetType::update;
    if (profileIds.contains(fileset.filesetRevisionId))
        return FilesetType::profile;
    return FilesetType::app;
}

FilesetModel kioskFilesetAndStatusToFilesetModel(const KioskFileset& fileset,
                                                 FilesetInstallationStatusModel& statusModel,
                                                 const QSet<qint64>& profileIds,
                                                 const QHash<qint64, QString>& categoryNames) {
    const std::optional<qint64> categoryId = fileset.kioskInfo.categoryId;
    std::optional<QString> categoryName;
    // An id with no entry in categoryNames is still passed on, with the name left absent.
    // constFind tells a missing entry from one whose name is empty.
    if (categoryId)
        if (const auto name = categoryNames.constFind(*categoryId); name != categoryNames.cend())
            categoryName = *name;
    return FilesetModel(baseFields(fileset, profileIds), statusModel, categoryId, std::move(categoryName));
}

FilesetDetailsModel kioskFilesetAndStatusToDetailsModel(const KioskFileset& fileset,
                                                        FilesetInstallationStatusModel& statusModel) {
    const KioskInfo& info = fileset.kioskInfo;
    std::optional<QString> size;
    if (info.size)
        size = info.size->displayValue();
    // With an empty set of profile ids, the type rests on the wire type and the update flag alone.
    return FilesetDetailsModel(baseFields(fileset, {}), statusModel, info.version(), std::move(size),
                               parseReleaseDate(fileset));
}

FilesetCategoryModel kioskCategoryToCategoryModel(const KioskCategory& category) {
    std::optional<qint64> parentId;
    if (category.parentId != 0)
        parentId = category.parentId;
    // Icon bytes are decoded as UTF-8 text; no icon gives a null string.
    return FilesetCategoryModel(category.id, category.name,
                                category.iconData ? QString::fromUtf8(*category.iconData) : QString(),
                                parentId);
}

} // namespace kiosk
