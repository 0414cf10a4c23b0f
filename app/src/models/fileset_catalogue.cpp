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

} // namespace kiosk
