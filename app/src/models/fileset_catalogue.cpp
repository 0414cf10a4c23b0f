#include "fileset_catalogue.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kiosk {
namespace {

// The catalogue's order: updates not yet installed first, then by lower-cased title, or by the
// titles' ranks (see titleRanks), which order the same.
template <typename Title>
bool keysBefore(bool aNotInstalledUpdate, const Title& aTitle, bool bNotInstalledUpdate, const Title& bTitle) {
    if (aNotInstalledUpdate != bNotInstalledUpdate)
        return aNotInstalledUpdate;
    return aTitle < bTitle;
}

} // namespace

const std::vector<qsizetype>& FilesetListOrder::arrange(const QList<FilesetModel>& filesets) {
    bool same = size_t(filesets.size()) == m_keys.size();
    for (qsizetype position = 0; same && position < filesets.size(); ++position) {
        const FilesetModel& fileset = filesets.at(position);
        const Key& key = m_keys[size_t(position)];
        same = key.notInstalledUpdate == isNotInstalledUpdate(fileset) && key.title == fileset.lowerCaseTitle();
    }
    if (same)
        return m_order;
    // Sort keys are taken once (the status lives in the tracker, one pointer away) and sorted beside
    // their positions: the entries are not moved at every merge step.
    m_keys.clear();
    m_keys.reserve(size_t(filesets.size()));
    for (const FilesetModel& fileset : filesets)
        m_keys.push_back({isNotInstalledUpdate(fileset), fileset.lowerCaseTitle()});
    struct SortKey {
        bool notInstalledUpdate;
        QStringView title;
        qsizetype position;
    };
    std::vector<SortKey> keys;
    keys.reserve(m_keys.size());
    for (size_t position = 0; position < m_keys.size(); ++position)
        keys.push_back({m_keys[position].notInstalledUpdate, m_keys[position].title, qsizetype(position)});
    std::ranges::stable_sort(keys, [](const SortKey& a, const SortKey& b) {
        return keysBefore(a.notInstalledUpdate, a.title, b.notInstalledUpdate, b.title);
    });
    m_order.clear();
    m_order.reserve(keys.size());
    for (const SortKey& key : keys)
        m_order.push_back(key.position);
    return m_order;
}

FilesetCatalogue arrangeFilesetCatalogue(QList<FilesetModel> filesets,
                                         const QList<FilesetCategoryModel>& categories,
                                         SearchAndFilter& searchAndFilter, FilesetListOrder* lastOrder) {
    // Each entry is moved once, into its place.
    FilesetListOrder once;
    const std::vector<qsizetype>& order = (lastOrder ? *lastOrder : once).arrange(filesets);
    QList<FilesetModel> sorted;
    sorted.reserve(filesets.size());
    for (const qsizetype position : order)
        sorted.append(std::move(filesets[position]));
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
    return keysBefore(isNotInstalledUpdate(a), a.lowerCaseTitle(), isNotInstalledUpdate(b), b.lowerCaseTitle());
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

std::vector<int> titleRanks(const QList<FilesetModel>& list) {
    std::vector<qsizetype> order(size_t(list.size()));
    std::iota(order.begin(), order.end(), 0);
    const auto byTitle = [&list](qsizetype a, qsizetype b) { return list.at(a).lowerCaseTitle() < list.at(b).lowerCaseTitle(); };
    // An arranged list is two runs in title order (its groups), a few more after status changes:
    // merged run by run.
    for (auto sorted = std::is_sorted_until(order.begin(), order.end(), byTitle); sorted != order.end();) {
        const auto next = std::is_sorted_until(sorted, order.end(), byTitle);
        std::inplace_merge(order.begin(), sorted, next, byTitle);
        sorted = next;
    }
    std::vector<int> ranks(order.size());
    int rank = -1;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || byTitle(order[k - 1], order[k]))
            ++rank;
        ranks[size_t(order[k])] = rank;
    }
    return ranks;
}

std::optional<std::vector<qsizetype>> arrangementAfterStatusChanges(const QList<FilesetModel>& list,
                                                                    const std::vector<int>& ranks,
                                                                    const QList<int>& changedRows) {
    // sortsBefore, by the titles' ranks.
    const auto liveBefore = [&list, &ranks](qsizetype a, qsizetype b) {
        return keysBefore(isNotInstalledUpdate(list.at(a)), ranks[size_t(a)], isNotInstalledUpdate(list.at(b)),
                          ranks[size_t(b)]);
    };
    // Only an update's status takes part in its keys: the other rows stay in order among themselves.
    std::vector<bool> moving(size_t(list.size()), false);
    bool misplaced = false;
    for (const int row : changedRows) {
        if (list.at(row).type() != FilesetType::update || moving[size_t(row)])
            continue;
        moving[size_t(row)] = true;
        misplaced = misplaced || (row > 0 && !liveBefore(row - 1, row)) ||
                    (row + 1 < list.size() && !liveBefore(row, row + 1));
    }
    if (!misplaced)
        return std::vector<qsizetype>();
    // liveBefore, with each row's status read once.
    std::vector<bool> first(size_t(list.size()));
    std::vector<qsizetype> moved;
    std::vector<qsizetype> kept;
    kept.reserve(size_t(list.size()));
    for (qsizetype row = 0; row < list.size(); ++row) {
        first[size_t(row)] = isNotInstalledUpdate(list.at(row));
        (moving[size_t(row)] ? moved : kept).push_back(row);
    }
    const auto before = [&ranks, &first](qsizetype a, qsizetype b) {
        return keysBefore(bool(first[size_t(a)]), ranks[size_t(a)], bool(first[size_t(b)]), ranks[size_t(b)]);
    };
    // The moved rows come in the list's order: by group, each one in title order. So every group
    // they go to is two runs in order, merged in one pass each.
    const auto groupEnd = std::stable_partition(moved.begin(), moved.end(), [&first](qsizetype row) { return first[size_t(row)]; });
    for (const auto& [begin, end] : {std::pair(moved.begin(), groupEnd), std::pair(groupEnd, moved.end())}) {
        for (auto sorted = std::is_sorted_until(begin, end, before); sorted != end;) {
            const auto next = std::is_sorted_until(sorted, end, before);
            std::inplace_merge(begin, sorted, next, before);
            sorted = next;
        }
    }
    for (size_t k = 1; k < moved.size(); ++k)
        if (!before(moved[k - 1], moved[k]))
            return std::nullopt;
    // The kept rows are still in order: the moved ones go in between them, each found by galloping
    // from the place of the one before.
    std::vector<qsizetype> target(size_t(list.size()));
    qsizetype place = 0;
    auto keptRow = kept.cbegin();
    for (const qsizetype row : moved) {
        auto low = keptRow;
        auto high = keptRow;
        for (qsizetype step = 1; high != kept.cend() && before(*high, row); step *= 2) {
            low = high + 1;
            high = kept.cend() - high > step ? high + step : kept.cend();
        }
        const auto bound = std::partition_point(low, high, [&](qsizetype keptIndex) { return before(keptIndex, row); });
        if (bound != kept.cend() && !before(row, *bound))
            return std::nullopt;
        for (; keptRow != bound; ++keptRow)
            target[size_t(*keptRow)] = place++;
        target[size_t(row)] = place++;
    }
    for (; keptRow != kept.cend(); ++keptRow)
        target[size_t(*keptRow)] = place++;
    return target;
}

} // namespace kiosk
