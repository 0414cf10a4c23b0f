#pragma once

// Small catalogue records for the catalogue tests.

#include "api/desktop/convert_types.h"
#include "models/fileset_installation_status_adjuster.h"

#include <memory>

namespace kiosk::test {

// The log form of an app enum value, or "none": QCOMPARE cannot print these enums, since their
// toString() returns QString.
template <typename E> QString text(const std::optional<E>& value) {
    return value ? toString(*value) : QStringLiteral("none");
}
template <typename E> QString text(E value) {
    return toString(value);
}

inline KioskFileset makeFileset(qint64 id, const QString& title,
                                std::optional<qint64> categoryId = std::nullopt,
                                std::optional<KioskInfoFilesetType> type = std::nullopt) {
    KioskFileset fileset;
    fileset.filesetId = id * 10;
    fileset.filesetRevisionId = id;
    fileset.status = KioskFilesetStatus::notInstalled;
    fileset.kioskInfo.setTitle(title);
    fileset.kioskInfo.categoryId = categoryId;
    fileset.kioskInfo.filesetType = type;
    return fileset;
}

inline KioskCategory makeCategory(qint64 id, const QString& name, qint64 parentId = 0) {
    KioskCategory category;
    category.id = id;
    category.name = name;
    category.parentId = parentId;
    return category;
}

// Models over trackers that the test owns; a tracker's first report sets its status as given.
class ModelFactory {
public:
    FilesetInstallationStatusModel& tracker(qint64 id) { return m_trackers.installationStatus(id); }
    FilesetInstallationStatusAdjuster& adjuster() { return m_trackers; }

    FilesetModel model(const KioskFileset& fileset, FilesetStatus status = FilesetStatus::notInstalled,
                       const QHash<qint64, QString>& categoryNames = {}) {
        FilesetInstallationStatusModel& statusModel = tracker(fileset.filesetRevisionId);
        if (statusModel.status() == FilesetStatus::uninitialized && status != FilesetStatus::uninitialized)
            statusModel.updateStatus(status, std::nullopt);
        return kioskFilesetAndStatusToFilesetModel(fileset, statusModel, {}, categoryNames);
    }

private:
    FilesetInstallationStatusAdjuster m_trackers;
};

} // namespace kiosk::test
