#pragma once

// A list model whose reloads change only what changed: rows that left are removed, rows that came
// are inserted, kept rows that show something else are reported changed. The views keep their items,
// their scroll position, the keyboard focus and whatever the user had opened.
//
//   class TitlesModel : public InPlaceListModel {
//       void setTitles(QList<Entry> next) {
//           replaceRows(m_entries, std::move(next), [](const Entry& e) { return e.id; },
//                       [](const Entry& a, const Entry& b) { return a.title == b.title; });
//       }
//   };

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QList>
#include <algorithm>
#include <type_traits>
#include <vector>

namespace kiosk {

namespace detail {

// Which entries of `positions` (-1: none) form the longest strictly rising run of positions: the
// rows that can stay where they are while the others are taken out and put back in their places.
std::vector<bool> longestRisingRun(const std::vector<qsizetype>& positions);

} // namespace detail

class InPlaceListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr qsizetype kMaxMovedRows = 64;

    // While layoutChanged() of a new order is emitted: the new row of each row before it, for a
    // proxy to carry its rows over instead of looking at each again. Empty otherwise.
    const std::vector<int>& rowsAfterNewOrder() const { return m_rowsAfterNewOrder; }

protected:
    // Turns `rows` into `next`, announcing each step. keyOf(row) identifies a row across reloads;
    // same(a, b) tells whether a kept row still shows the same. A row that changed its place among
    // the kept rows is removed and inserted again; when more than kMaxMovedRows did, the kept rows
    // are put in their new order at once, as a layout change (each removal and insertion would
    // shift every row after it). Keys that are not unique reset the model.
    template <typename Row, typename KeyOf, typename Same>
    void replaceRows(QList<Row>& rows, QList<Row> next, KeyOf keyOf, Same same);

    // Puts the same rows in a new order, target[i] being row i's new place: as replaceRows announces
    // it, a move of each row that left the longest run of rows keeping their order, or above
    // kMaxMovedRows a layout change.
    template <typename Row> void permuteRows(QList<Row>& rows, const std::vector<qsizetype>& target);

private:
    // Takes out the rows that left (target -1) and those that moved, leaving the kept rows in their
    // new order (target[i]: row i's new place).
    template <typename Row> void removeRowsNotKept(QList<Row>& rows, std::vector<qsizetype> target);
    // Puts the rows in the order of their targets, as a layout change.
    template <typename Row> void reorderRows(QList<Row>& rows, const std::vector<qsizetype>& target);
    void emitChanged(qsizetype first, qsizetype last) { emit dataChanged(index(int(first)), index(int(last))); }

    std::vector<int> m_rowsAfterNewOrder;
};

template <typename Row, typename KeyOf, typename Same>
void InPlaceListModel::replaceRows(QList<Row>& rows, QList<Row> next, KeyOf keyOf, Same same) {
    using Key = std::decay_t<std::invoke_result_t<KeyOf, const Row&>>;
    // The same keys in the same places, as after a reload that moved no row: every row stays, and
    // no row's new place is looked up.
    const bool samePlaces = rows.size() == next.size() &&
                            std::equal(rows.cbegin(), rows.cend(), next.cbegin(),
                                       [&keyOf](const Row& a, const Row& b) { return keyOf(a) == keyOf(b); });
    bool unique = true;
    if (samePlaces) {
        QSet<Key> keys;
        keys.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size() && unique; ++i) {
            const qsizetype before = keys.size();
            keys.insert(keyOf(rows.at(i)));
            unique = keys.size() != before;
        }
    } else {
        const auto addPosition = [&unique](QHash<Key, qsizetype>& positions, const Key& key, qsizetype position) {
            if (positions.contains(key))
                unique = false;
            else
                positions.insert(key, position);
        };
        QHash<Key, qsizetype> nextPosition;
        nextPosition.reserve(next.size());
        for (qsizetype i = 0; i < next.size() && unique; ++i)
            addPosition(nextPosition, keyOf(next.at(i)), i);
        std::vector<qsizetype> target(size_t(rows.size()), -1);
        QHash<Key, qsizetype> rowPosition;
        rowPosition.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size() && unique; ++i) {
            addPosition(rowPosition, keyOf(rows.at(i)), i);
            target[size_t(i)] = nextPosition.value(keyOf(rows.at(i)), -1);
        }
        if (unique)
            removeRowsNotKept(rows, std::move(target));
    }
    if (!unique) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
        return;
    }

    // The kept rows are now in the new order: fill in the new ones between them, and take over the
    // new values of the kept ones, announcing those that show something else in runs.
    qsizetype row = 0;
    qsizetype changedFrom = -1;
    const auto endChangedRun = [&] {
        if (changedFrom >= 0)
            emitChanged(changedFrom, row - 1);
        changedFrom = -1;
    };
    for (qsizetype p = 0; p < next.size();) {
        if (row < rows.size() && keyOf(rows.at(row)) == keyOf(next.at(p))) {
            if (!same(rows.at(row), next.at(p))) {
                if (changedFrom < 0)
                    changedFrom = row;
            } else {
                endChangedRun();
            }
            rows[row] = std::move(next[p]);
            ++row;
            ++p;
            continue;
        }
        endChangedRun();
        qsizetype runEnd = p + 1;
        while (runEnd < next.size() && !(row < rows.size() && keyOf(rows.at(row)) == keyOf(next.at(runEnd))))
            ++runEnd;
        beginInsertRows({}, int(row), int(row + (runEnd - p) - 1));
        rows.insert(row, runEnd - p, next.at(p));
        for (qsizetype k = p; k < runEnd; ++k)
            rows[row + (k - p)] = std::move(next[k]);
        endInsertRows();
        row += runEnd - p;
        p = runEnd;
    }
    endChangedRun();
}

template <typename Row> void InPlaceListModel::removeRowsNotKept(QList<Row>& rows, std::vector<qsizetype> target) {
    // Out go the rows that left and those that moved, last run first.
    std::vector<bool> stays = detail::longestRisingRun(target);
    qsizetype moved = 0;
    for (size_t i = 0; i < stays.size(); ++i)
        moved += !stays[i] && target[i] >= 0;
    const bool reorder = moved > kMaxMovedRows;
    if (reorder) {
        for (size_t i = 0; i < stays.size(); ++i)
            stays[i] = target[i] >= 0;
    }
    for (qsizetype end = rows.size(); end > 0;) {
        if (stays[size_t(end - 1)]) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !stays[size_t(first - 1)])
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        rows.remove(first, end - first);
        target.erase(target.begin() + first, target.begin() + end);
        endRemoveRows();
        end = first;
    }
    if (reorder)
        reorderRows(rows, target);

}

template <typename Row> void InPlaceListModel::permuteRows(QList<Row>& rows, const std::vector<qsizetype>& target) {
    const std::vector<bool> stays = detail::longestRisingRun(target);
    const auto moved = std::count(stays.begin(), stays.end(), false);
    if (moved > kMaxMovedRows) {
        reorderRows(rows, target);
        return;
    }
    if (moved == 0)
        return;
    // Each moved row, in the order of its target, goes right after the row that comes before it
    // in the new order (already in its place: a staying row, or a moved one with a smaller target).
    std::vector<qsizetype> targetAt(target); // the target of the row now at each place
    std::vector<qsizetype> movedRows;
    for (size_t i = 0; i < stays.size(); ++i)
        if (!stays[i])
            movedRows.push_back(qsizetype(i));
    std::ranges::sort(movedRows, [&target](qsizetype a, qsizetype b) { return target[size_t(a)] < target[size_t(b)]; });
    for (const qsizetype original : movedRows) {
        const qsizetype wanted = target[size_t(original)];
        const auto at = [&targetAt](qsizetype targetValue) {
            return qsizetype(std::find(targetAt.begin(), targetAt.end(), targetValue) - targetAt.begin());
        };
        const qsizetype from = at(wanted);
        const qsizetype before = wanted == 0 ? 0 : at(wanted - 1) + 1; // the place to insert at
        if (before == from || before == from + 1)
            continue;
        beginMoveRows({}, int(from), int(from), {}, int(before));
        const qsizetype to = before > from ? before - 1 : before;
        rows.move(from, to);
        const qsizetype movedTarget = targetAt[size_t(from)];
        targetAt.erase(targetAt.begin() + from);
        targetAt.insert(targetAt.begin() + to, movedTarget);
        endMoveRows();
    }
}

template <typename Row> void InPlaceListModel::reorderRows(QList<Row>& rows, const std::vector<qsizetype>& target) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The targets are distinct places: the rows are put in their order by places, not by a sort.
    std::vector<qsizetype> rowAt(target.empty() ? 0 : size_t(*std::max_element(target.begin(), target.end()) + 1), -1);
    for (size_t i = 0; i < target.size(); ++i)
        rowAt[size_t(target[i])] = qsizetype(i);
    std::vector<qsizetype> order;
    order.reserve(target.size());
    for (const qsizetype row : rowAt)
        if (row >= 0)
            order.push_back(row);
    std::vector<int> newRow(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        newRow[size_t(order[k])] = int(k);
    // In place, a cycle of the permutation at a time: each row is moved once, into its new place,
    // with no second list to allocate and let go.
    Row* places = rows.data();
    std::vector<bool> settled(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (settled[start] || size_t(order[start]) == start)
            continue;
        Row held = std::move(places[start]);
        size_t at = start;
        for (size_t from = size_t(order[at]); from != start; from = size_t(order[at])) {
            places[at] = std::move(places[from]);
            settled[at] = true;
            at = from;
        }
        places[at] = std::move(held);
        settled[at] = true;
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    m_rowsAfterNewOrder = std::move(newRow);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    m_rowsAfterNewOrder = {};
}

} // namespace kiosk
