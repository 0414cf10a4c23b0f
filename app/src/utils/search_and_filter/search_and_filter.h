#pragma once

// The home screen's search text and filters, and which filesets they let through.
//
//   SearchAndFilter filters;                                   // lives as long as the home screen
//   connect(&filters, &SearchAndFilter::changed, this, [this] { rerender(); }); // any filter
//   filters.typeFilter().set(FilesetType::book);
//   QList<FilesetModel> shown = getFilteredFilesets(filesets, filters, &categories);
//
// Matching: a category selects its own filesets and those of its sub-categories at any depth; the
// status "not installed" means anything but installed; a fileset the daemon has not reported yet
// (uninitialized) is never shown; the search text is found literally anywhere in the title, ignoring
// letter case; the type must be equal.

#include "gen_l10n/app_localizations.h"
#include "models/fileset_category_model.h"
#include "models/fileset_model.h"
#include "utils/search_and_filter/filter.h"

#include <QList>
#include <QSet>
#include <set>

namespace kiosk {

enum class FilterStatus { installed, notInstalled };

class SearchAndFilter : public QObject {
    Q_OBJECT
public:
    SearchAndFilter();

    Filter<FilesetCategoryModel>& categoryFilter() { return m_categoryFilter; }
    FilterWithOptions<FilesetType>& typeFilter() { return m_typeFilter; }
    FilterWithOptions<FilterStatus>& statusFilter() { return m_statusFilter; }
    Filter<QString>& searchFilter() { return m_searchFilter; }
    const Filter<FilesetCategoryModel>& categoryFilter() const { return m_categoryFilter; }
    const FilterWithOptions<FilesetType>& typeFilter() const { return m_typeFilter; }
    const FilterWithOptions<FilterStatus>& statusFilter() const { return m_statusFilter; }
    const Filter<QString>& searchFilter() const { return m_searchFilter; }

    // Whether the type, category or status filter is set; the search text does not count.
    bool areNotEmpty() const;
    void resetAvailableOptions() { m_typeFilter.resetAvailableOptions(); }
    void resetUnavailableFilters() { m_typeFilter.resetIfUnavailable(); }

signals:
    // After every set of any of the four filters.
    void changed();

private:
    Filter<FilesetCategoryModel> m_categoryFilter;
    FilterWithOptions<FilesetType> m_typeFilter;
    FilterWithOptions<FilterStatus> m_statusFilter;
    Filter<QString> m_searchFilter;
};

// The current filters, prepared once to test many filesets (the search text lower-cased, the selected
// category expanded to its sub-categories). categories may be null: no tree loaded.
class FilesetMatcher {
public:
    FilesetMatcher(const SearchAndFilter& searchAndFilter, const FilesetCategories* categories);

    bool matches(const FilesetModel& fileset) const;
    // Whatever this matcher lets through, `wider` does too: the same filters and a search text
    // that is part of this one's (a character typed onto the search, say).
    bool narrows(const FilesetMatcher& wider) const;

private:
    std::optional<QSet<qint64>> m_categoryIds;
    std::optional<FilterStatus> m_status;
    QString m_search;
    std::optional<FilesetType> m_type;
};

bool filesetShouldBeDisplayed(const FilesetModel& fileset, const SearchAndFilter& searchAndFilter,
                              const FilesetCategories* categories);

// The filesets that the filters let through, in input order.
QList<FilesetModel> getFilteredFilesets(const QList<FilesetModel>& filesets,
                                        const SearchAndFilter& searchAndFilter,
                                        const FilesetCategories* categories);

// An entry of the type control.
struct TypeFilterMap {
    QString label;
    QString icon; // asset path
    FilesetType type;
};

TypeFilterMap getTypeFilterOption(FilesetType type, const Translate& texts = translate());
QString getTypeFilterValueTranslation(FilesetType type, const Translate& texts = translate());

// Ordered by textual form ("FilesetType.app" ...), lower-cased.
QList<FilesetType> sortTypes(const std::set<FilesetType>& types);

} // namespace kiosk
