#include "fileset_catalogue.h"

#include <algorithm>
#include <vector>

namespace kiosk {

FilesetCatalogue arrangeFilesetCatalogue(QList<FilesetModel> filesets,
                                         const QList<FilesetCategoryModel>& categories,
                                         SearchAndFilter& searchAndFilter) {
    // Stable, so filesets with equal lower-cased titles keep the daemon's order. Sort keys are taken
    // once (the status lives in the tracker, one pointer away) and the positions are sorted, not the
    // entries: each entry is moved once instead of at every merge step.
    struct SortKey {
        bool notInstalledUpdate;
        QStringView title;
        qsizetype position;
    };
    std::vector<SortKey> keys;
    keys.reserve(size_t(filesets.size()));
    for (qsizetype position = 0; position < filesets.size(); ++position) {
        const FilesetModel& fileset = filesets.at(position);
        keys.push_back({isNotInstalledUpdate(fileset), fileset.lowerCaseTitle(), position});
    }
    std::ranges::stable_sort(keys, [](const SortKey& a, const SortKey& b) {
        if (a.notInstalledUpdate != b.notInstalledUpdate)
            return a.notInstalledUpdate;
        return a.title < b.title;
    });
    QList<FilesetModel> sorted;
    sorted.reserve(filesets.size());
    for (const SortKey& key : keys)
        sorted.append(std::move(filesets[key.position]));
    filesets = std::move(sorted);

    searchAndFilter.resetAvailableOptions();
    for (const FilesetModel& fileset : filesets)
        searchAndFilter.typeFilter().addAvailableOption(fileset.type());

    FilesetCatalogue catalogue{std::move(filesets), {}};
    catalogue.categories = trimCategories(categories, catalogue.filesets);

    if (searchAndFilter.areNotEmpty()) {
        searchAndFilter.resetUnavailableFilters();
        const auto& selected = searchAndFilter.categoryFilter().value();
        if (selected && !catalogue.categories.categoriesById.contains(selected->id()))
            searchAndFilter.categoryFilter().reset();
    }
    return catalogue;
}

bool sortsBefore(const FilesetModel& a, const FilesetModel& b) {
    const bool aFirst = isNotInstalledUpdate(a);
    const bool bFirst = isNotInstalledUpdate(b);
    if (aFirst != bFirst)
        return aFirst;
    return a.lowerCaseTitle() < b.lowerCaseTitle();
}

bool keepsArrangement(const QList<FilesetModel>& list, const QList<std::pair<int, FilesetModel>>& rows) {
    QHash<int, const FilesetModel*> replaced;
    replaced.reserve(rows.size());
    for (const auto& [row, entry] : rows) {
        const FilesetModel& listed = list.at(row);
        // The type filter's options and the category tree follow these.
        if (listed.type() != entry.type() || listed.categoryId() != entry.categoryId() ||
            listed.categoryName() != entry.categoryName())
            return false;
        replaced.insert(row, &entry);
    }
    const auto at = [&](int row) -> const FilesetModel& {
        const FilesetModel* entry = replaced.value(row);
        return entry ? *entry : list.at(row);
    };
    // The statuses are read live, so the neighbours' keys are those they sort by now.
    for (const auto& [row, entry] : rows) {
        if ((row > 0 && !sortsBefore(at(row - 1), entry)) || (row + 1 < list.size() && !sortsBefore(entry, at(row + 1))))
            return false;
    }
    return true;
}

} // namespace kiosk
