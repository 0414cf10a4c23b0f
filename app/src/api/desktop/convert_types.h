#pragma once

// From the daemon's records to the models the screens see.
//
//   FilesetModel m = kioskFilesetAndStatusToFilesetModel(fileset, api.installationStatus(id),
//                                                        profileIds, categoryNames);
//   FilesetDetailsModel d = kioskFilesetAndStatusToDetailsModel(fileset, api.installationStatus(id));
//   FilesetCategoryModel c = kioskCategoryToCategoryModel(category);
//
// Wire values without an application counterpart become absent values.

#include "api/desktop/orbid_protocol_types.h"
#include "models/fileset_category_model.h"
#include "models/fileset_model.h"

#include <QHash>
#include <QSet>

namespace kiosk {

std::optional<FilesetType> filesetTypeFromWire(KioskInfoFilesetType type);
FilesetRebootMode rebootModeFromWire(KioskFilesetRebootMode mode);
FilesetStatus filesetStatusFromWire(KioskFilesetStatus wireStatus);
FilesetInstallability installabilityFromWire(KioskFilesetInstallability installability);

// The wire type when it maps, else update by the update flag, else profile when the revision is one
// of profileIds, else app.
FilesetType getFilesetType(const KioskFileset& fileset, const QSet<qint64>& profileIds);

// categoryNames maps category id to name.
FilesetModel kioskFilesetAndStatusToFilesetModel(const KioskFileset& fileset,
                                                 FilesetInstallationStatusModel& statusModel,
                                                 const QSet<qint64>& profileIds,
                                                 const QHash<qint64, QString>& categoryNames);

FilesetDetailsModel kioskFilesetAndStatusToDetailsModel(const KioskFileset& fileset,
                                                        FilesetInstallationStatusModel& statusModel);

// A parent id of 0 means top level.
FilesetCategoryModel kioskCategoryToCategoryModel(const KioskCategory& category);

} // namespace kiosk
