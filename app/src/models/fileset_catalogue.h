#pragma once

// The home screen's catalogue after a load: the list in display order and the category tree, with
// the filters brought in line with them.
//
//   QList<FilesetModel> filesets = co_await api.getFilesetsList(token);
//   QList<FilesetCategoryModel> categories = co_await api.getCategories();
//   FilesetCatalogue catalogue = arrangeFilesetCatalogue(filesets, categories, searchAndFilter);
//   // then show it, and announce finished requests (takeFilesetStatusAnnouncement) for every fileset

#include "models/fileset_category_model.h"
#include "models/fileset_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <optional>
#include <vector>

namespace kiosk {

struct FilesetCatalogue {
    QList<FilesetModel> filesets;
    FilesetCategories categories;
};

// The list order of the last arrangement and the keys it was sorted by. The daemon re-sends its whole
// list on each report, mostly unchanged: when the filesets come with the same keys in the same places,
// the order is taken again instead of sorted.
class FilesetListOrder {
public:
    // The daemon's places of the filesets in the list order (stable: equal keys keep the daemon's order).
    const std::vector<qsizetype>& arrange(const QList<FilesetModel>& filesets);

private:
    struct Key {
        bool notInstalledUpdate;
        QString title; // lower-cased
    };
    std::vector<Key> m_keys; // in the daemon's order
    std::vector<qsizetype> m_order;
};

// Sorts the list (not-installed updates first, then by title), offers the present types in the type
// filter, builds the category tree, and, when a filter is set, clears a type that is no longer present
// and a category that is no longer in the tree. Subscribers of the filters are notified of the clears.
// `lastOrder`, when given, is the order of the caller's last arrangement, and keeps this one's.
FilesetCatalogue arrangeFilesetCatalogue(QList<FilesetModel> filesets,
                                         const QList<FilesetCategoryModel>& categories,
                                         SearchAndFilter& searchAndFilter, FilesetListOrder* lastOrder = nullptr);

// The list order's keys alone: a comes before b whatever their places in the daemon's list (which
// orders filesets of the same keys).
bool sortsBefore(const FilesetModel& a, const FilesetModel& b);

// Whether new entries for these rows of an arranged list leave its arrangement as it is: each keeps
// its type and category, and sorts strictly between its neighbours.
bool keepsArrangement(const QList<FilesetModel>& list, const QList<std::pair<int, FilesetModel>>& rows);

// Each row's rank among the list's lower-cased titles (equal titles, equal ranks): the list order
// compares these in place of the titles.
std::vector<int> titleRanks(const QList<FilesetModel>& list);

// The places of an arranged list's rows after the statuses of `changedRows` changed (and nothing
// else of any entry): target[row] is each row's new place, an empty list when all stay. None when a
// moved fileset would meet one of the same keys, whose order only the daemon's list tells. `ranks`
// are the list's titleRanks.
std::optional<std::vector<qsizetype>> arrangementAfterStatusChanges(const QList<FilesetModel>& list,
                                                                    const std::vector<int>& ranks,
                                                                    const QList<int>& changedRows);

} // namespace kiosk
