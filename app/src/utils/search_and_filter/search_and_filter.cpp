#include "search_and_filter.h"

#include <algorithm>
#include <initializer_list>

namespace kiosk {

namespace {

void addWithSubCategories(const FilesetCategoryModel& category, QSet<qint64>& ids) {
    ids.insert(category.id());
    for (const FilesetCategoryModel& subCategory : category.subCategories())
        addWithSubCategories(subCategory, ids);
}

} // namespace

SearchAndFilter::SearchAndFilter() {
    m_statusFilter.addAvailableOption(FilterStatus::installed);
    m_statusFilter.addAvailableOption(FilterStatus::notInstalled);
    for (SubscribersUtils* filter : std::initializer_list<SubscribersUtils*>{
             &m_categoryFilter, &m_typeFilter, &m_statusFilter, &m_searchFilter})
        connect(filter, &SubscribersUtils::changed, this, &SearchAndFilter::changed);
}

bool SearchAndFilter::areNotEmpty() const {
    return m_typeFilter.isNotEmpty() || m_categoryFilter.isNotEmpty() || m_statusFilter.isNotEmpty();
}

FilesetMatcher::FilesetMatcher(const SearchAndFilter& searchAndFilter, const FilesetCategories* categories)
    : m_status(searchAndFilter.statusFilter().value()), m_type(searchAndFilter.typeFilter().value()) {
    if (const auto& selected = searchAndFilter.categoryFilter().value(); selected && categories) {
        // The sub-categories come from the tree of the latest load: the selected value was taken from
        // the tree that was shown when it was chosen, and sub-categories may have appeared since.
        const auto current = categories->categoriesById.constFind(selected->id());
        // From here the set exists, which is what makes matches() test the category; without a
        // selection or a tree it stays absent and the category is not tested.
        m_categoryIds.emplace();
        // A selected category that has left the tree is expanded from the stored value instead.
        addWithSubCategories(current != categories->categoriesById.cend() ? *current : *selected,
                             *m_categoryIds);
    }
    if (const auto& search = searchAndFilter.searchFilter().value())
        m_search = search->toLower();
}

bool FilesetMatcher::matches(const FilesetModel& fileset) const {
    // A fileset without a category fails as soon as one is selected.
    if (m_categoryIds && !(fileset.categoryId() && m_categoryIds->contains(*fileset.categoryId())))
        return false;
    const FilesetStatus status = fileset.status();
    if (status == FilesetStatus::uninitialized)
        return false;
    // Both sides reduce to installed or not: with notInstalled chosen, an installed fileset gives
    // true != false and is dropped, while other states give false != false and pass.
    if (m_status && (status == FilesetStatus::installed) != (*m_status == FilterStatus::installed))
        return false;
    if (!m_search.isEmpty() && !fileset.lowerCaseTitle().contains(m_search))
        return false;
    return !m_type || fileset.type() == *m_type;
}

bool FilesetMatcher::narrows(const FilesetMatcher& wider) const {
    return m_categoryIds == wider.m_categoryIds && m_status == wider.m_status && m_type == wider.m_type &&
           m_search.contains(wider.m_search);
}

bool filesetShouldBeDisplayed(const FilesetModel& fileset, const SearchAndFilter& searchAndFilter,
                              const FilesetCategories* categories) {
    return FilesetMatcher(searchAndFilter, categories).matches(fileset);
}

QList<FilesetModel> getFilteredFilesets(const QList<FilesetModel>& filesets,
                                        const SearchAndFilter& searchAndFilter,
                                        const FilesetCategories* categories) {
    // One matcher for the whole list, so the category tree is walked once and not per fileset.
    const FilesetMatcher matcher(searchAndFilter, categories);
    QList<FilesetModel> shown;
    for (const FilesetModel& fileset : filesets)
        if (matcher.matches(fileset))
            shown.append(fileset);
    return shown;
}

TypeFilterMap getTypeFilterOption(FilesetType type, const Translate& texts) {
    const auto icon = [type] {
        switch (type) {
        case FilesetType::all:
            return "assets/icons/list--boxes.svg";
        case FilesetType::update:
            return "assets/icons/update-now.svg";
        case FilesetType::app:
            return "assets/icons/application.svg";
        case FilesetType::book:
            return "assets/icons/notebook.svg";
        case FilesetType::profile:
            return "assets/icons/user--settings.svg";
        }
        // The switch has no default, and a value without a case is undefined behaviour here, so a
        // new type needs a case in this switch and in the one for the labels.
        Q_UNREACHABLE();
    }();
    return {getTypeFilterValueTranslation(type, texts), QString::fromLatin1(icon), type};
}

QString getTypeFilterValueTranslation(FilesetType type, const Translate& texts) {
    switch (type) {
    case FilesetType::all:
        return texts.allTypes();
    case FilesetType::update:
        return texts.updates();
    case FilesetType::app:
        return texts.apps();
    case FilesetType::book:
        return texts.books();
    case FilesetType::profile:
        return texts.profiles();
    }
    Q_UNREACHABLE();
}

QList<FilesetType> sortTypes(const std::set<FilesetType>& types) {
    QList<FilesetType> sorted(types.begin(), types.end());
    // Compares the toString() forms and not the translated labels, so the order does not follow
    // the displayed text.
    std::ranges::sort(
        sorted, [](FilesetType a, FilesetType b) { return toString(a).toLower() < toString(b).toLower(); });
    return sorted;
}

} // namespace kiosk
