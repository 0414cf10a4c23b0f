#include "api/desktop/fileset_model_cache.h"

#include "api/desktop/convert_types.h"

namespace kiosk {

bool FilesetModelCache::sameEntry(const KioskFileset& a, const KioskFileset& b) {
    // What kioskFilesetAndStatusToFilesetModel reads; the status, its progress and error text live
    // in the tracker. The cheap fields first: a report that changed a status compares no text.
    return a.filesetRevisionId == b.filesetRevisionId && a.update == b.update && a.isVpp == b.isVpp &&
           a.installability == b.installability && a.uninstallability == b.uninstallability &&
           a.rebootMode == b.rebootMode && a.kioskInfo == b.kioskInfo;
}

QList<FilesetModel> FilesetModelCache::build(const QList<KioskFileset>& filesets,
                                             const std::function<FilesetInstallationStatusModel&(qint64)>& trackerOf,
                                             const QSet<qint64>& profileIds,
                                             const QHash<qint64, QString>& categoryNames) {
    if (profileIds != m_profileIds || categoryNames != m_categoryNames) {
        m_entries.clear();
        m_profileIds = profileIds;
        m_categoryNames = categoryNames;
    }
    const auto makeModel = [&](const KioskFileset& fileset) {
        return kioskFilesetAndStatusToFilesetModel(fileset, trackerOf(fileset.filesetRevisionId), profileIds,
                                                   categoryNames);
    };
    ++m_load;
    QList<FilesetModel> models;
    models.reserve(filesets.size());
    qsizetype listed = 0; // distinct ids
    for (const KioskFileset& fileset : filesets) {
        const qint64 id = fileset.filesetRevisionId;
        auto kept = m_entries.find(id);
        if (kept == m_entries.end())
            kept = m_entries.insert(id, {fileset, makeModel(fileset), m_load - 1});
        else if (!sameEntry(kept->record, fileset))
            *kept = {fileset, makeModel(fileset), kept->load};
        else
            kept->record = fileset; // records the decoder reuses next share their texts with this one
        listed += kept->load != m_load;
        kept->load = m_load;
        models.append(kept->model);
    }
    // Filesets no longer listed are forgotten; when every kept one was listed, none is looked at.
    if (listed != m_entries.size())
        m_entries.removeIf([this](const QHash<qint64, Entry>::iterator entry) { return entry->load != m_load; });
    return models;
}

} // namespace kiosk
