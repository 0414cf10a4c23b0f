#include "api/desktop/fileset_model_cache.h"

#include "api/desktop/convert_types.h"

namespace kiosk {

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
    for (const KioskFileset& fileset : filesets) {
        const qint64 id = fileset.filesetRevisionId;
        auto kept = m_entries.find(id);
        // Records the decoder reused share their texts, which makes the comparison quick.
        if (kept == m_entries.end())
            kept = m_entries.insert(id, {fileset, makeModel(fileset), m_load});
        else if (!(kept->record == fileset))
            *kept = {fileset, makeModel(fileset), m_load};
        kept->load = m_load;
        models.append(kept->model);
    }
    // Filesets no longer listed are forgotten.
    m_entries.removeIf([this](const QHash<qint64, Entry>::iterator entry) { return entry->load != m_load; });
    return models;
}

} // namespace kiosk
