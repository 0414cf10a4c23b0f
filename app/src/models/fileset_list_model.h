#pragma once

// The catalogue list as a Qt item model for the fileset grid.
//
//   FilesetListModel list;
//   list.setFilesets(catalogue.filesets);       // a reload: only rows that left, came or changed
//   FilesetFilterProxyModel shown(filters);     // see utils/search_and_filter
//   shown.setSourceModel(&list);
//
// A status change of any listed fileset's tracker updates its row without a reload, at the end of
// the event loop's turn.

#include "models/fileset_model.h"
#include "models/utils/in_place_list_model.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <vector>

namespace kiosk {

class FilesetListModel : public InPlaceListModel {
    Q_OBJECT
public:
    enum Role {
        FilesetRevisionIdRole = Qt::UserRole + 1,
        TitleRole,
        CategoryNameRole,    // text, or null when the fileset has no known category
        TypeRole,            // FilesetType as int
        StatusRole,          // FilesetStatus as int
        IconUrlRole,         // the icon's web address, or null
        IconDataRole,        // the decoded icon bytes, or null
        IconSourceRole,      // the icon bytes' image address (see FilesetIconStore), or null
        RebootModeRole,      // FilesetRebootMode as int, or null
        UpdateAvailableRole, // an update that is not installed: the update badge and border
        ProblemBadgeRole,    // "information", "error" or "" (no badge)
        ProblemTextRole,     // the badge's tooltip text, or null
        DescriptionRole,
        DescriptionTextRole, // the description as one line of plain text, or null without a description
        FilesetRole,         // the FilesetModel itself, for the actions control
    };

    explicit FilesetListModel(QObject* parent = nullptr);

    void setFilesets(QList<FilesetModel> filesets);
    // The row of a listed fileset; -1 when it is not listed, or listed more than once.
    int rowOf(qint64 filesetRevisionId) const;
    // The rows whose trackers changed since the list last placed them (a reload of the whole list,
    // this call or placed()), in order, every row of a fileset listed twice among them; now counted
    // placed. `due` gets those of them with a finished request to announce. A walk of the whole
    // list with no look-up by id, for a report that changed much of it.
    QList<int> takeRowsOfChangedTrackers(QList<int>& due);
    // These rows stand where their trackers' statuses put them now.
    void placed(const QList<int>& rows);
    // New entries for these rows, of the filesets already there: the rows that show something else
    // are announced changed, one by one (a report changes a few rows far apart).
    void updateRows(QList<std::pair<int, FilesetModel>> rows);
    // The listed filesets in a new order, target[row] being each row's new place (their statuses
    // changed their order): moved as setFilesets moves rows.
    void reorder(const std::vector<qsizetype>& target);
    const QList<FilesetModel>& filesets() const { return m_filesets; }
    // The listed filesets' titleRanks (see fileset_catalogue.h), made at the first call after the
    // titles changed.
    const std::vector<int>& titleRanks() const;
    const FilesetModel& filesetAt(int row) const { return m_filesets.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void onTrackersChanged(const QList<const FilesetInstallationStatusModel*>& trackers);
    // Announces the rows of the trackers that changed since the last announcement, in runs.
    void announceTrackerChanges();
    // The slot of each listed fileset id (-1: listed more than once).
    const QHash<qint64, int>& slotOfId() const;

    QList<FilesetModel> m_filesets;
    // Empty when not made since the titles last changed; moved with their rows.
    mutable std::vector<int> m_titleRanks;
    // The look-ups lead to slots, each row's place at the last reload of the whole list; a new order
    // moves only the slots' rows.
    std::vector<int> m_rowOfSlot;
    std::vector<int> m_slotOfRow;
    // Made at the first look-up after a reload of the whole list.
    mutable QHash<qint64, int> m_slotOfId;
    mutable bool m_slotOfIdStale = true;
    // The slot of each listed fileset's tracker, and the further slots of a fileset listed more than
    // once (which share its tracker); made at the first status change after a reload, since most
    // reloads see none. A plain hash for the first: a multi-hash keeps each value in a node of its own.
    QHash<const QObject*, int> m_slotOfTracker;
    QMultiHash<const QObject*, int> m_moreSlotsOfTracker;
    bool m_slotsOfTrackerStale = true;
    // Trackers that changed in this turn of the event loop (some more than once, some no longer
    // listed). Their rows are announced at its end, once: a daemon report changes the trackers
    // first and then reloads the list, and the reload announces the row together with whatever
    // else of the fileset changed.
    std::vector<const QObject*> m_changedTrackers;
    // Each slot's tracker's changeCount when its row was last loaded or announced: a row whose
    // tracker counts more has a change to announce.
    std::vector<quint64> m_announcedChangeOfSlot;
    // The same when its row was last loaded or placed: a row whose tracker counts more may stand
    // elsewhere now.
    std::vector<quint64> m_placedChangeOfSlot;
    // Trackers belong to the session and outlive reloads: each (or the announcer of its adjuster's
    // trackers) is connected once, again only when its connection has ended, and a change of one no
    // longer listed finds no row.
    QHash<const QObject*, QMetaObject::Connection> m_trackerConnections;
};

} // namespace kiosk
