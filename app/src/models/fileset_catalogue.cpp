#include "fileset_catalogue.h"

#include <algorithm>

namespace kiosk {

FilesetCatalogue arrangeFilesetCatalogue(QList<FilesetModel> filesets,
                                         const QList<FilesetCategoryModel>& categories,
                                         SearchAndFilter& searchAndFilter) {
    // Stable, so filesets with equal lower-cased titles keep the daemon's order.
    std::ranges::stable_sort(filesets, sortNotInstalledUpdatesToTheTop);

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
