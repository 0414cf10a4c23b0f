#pragma once

// The list entries of the last catalogue load, kept for the next one. The daemon re-sends every
// fileset on each change, and an entry costs a UTF-16 copy of each of its texts: a fileset whose
// record reads the same for its entry as at the last load (its status aside, which the entry reads
// from the tracker) keeps its entry, so a report costs only what changed.
//
//   FilesetModelCache cache;
//   QList<FilesetModel> list = cache.build(filesets, trackerOf, profileIds, categoryNames);

#include "api/desktop/orbid_protocol_types.h"
#include "models/fileset_model.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace kiosk {

class FilesetModelCache {
public:
    // The entries of filesets in their order, as kioskFilesetAndStatusToFilesetModel makes them.
    QList<FilesetModel> build(const QList<KioskFileset>& filesets,
                              const std::function<FilesetInstallationStatusModel&(qint64)>& trackerOf,
                              const QSet<qint64>& profileIds, const QHash<qint64, QString>& categoryNames);

    // Whether the two records make the same entry (with the same profiles and categories).
    static bool sameEntry(const KioskFileset& a, const KioskFileset& b);

private:
    struct Entry {
        KioskFileset record;
        FilesetModel model;
        quint64 load; // the last load that listed the fileset
    };

    QHash<qint64, Entry> m_entries;
    quint64 m_load = 0;
    // What the entries were made with; a change of either makes every entry afresh.
    QSet<qint64> m_profileIds;
    QHash<qint64, QString> m_categoryNames;
};

} // namespace kiosk
