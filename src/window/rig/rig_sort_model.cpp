/*
 * Sorts the rig table by a clicked column without touching the rig's own order, reading each
 * fixture from the RigModel by its source row. The rows that could not be read are pinned to the
 * end whichever way the table is sorted. rigRows maps the view's selected rows back to rig rows so
 * that actions work on the right fixtures.
 */
#include "window/rig/rig_sort_model.h"

#include "rig/fixture_number.h"
#include "window/rig/rig_model.h"

#include <utility>

namespace window {

RigSortModel::RigSortModel(RigModel& rig, QObject* parent) : QSortFilterProxyModel(parent), rig_(rig)
{
    setSourceModel(&rig);
}

std::vector<int> RigSortModel::rigRows(const QModelIndexList& viewRows) const
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(viewRows.size()));
    for (const QModelIndex& index : viewRows)
        rows.push_back(mapToSource(index).row());
    return rows;
}

bool RigSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The rows that could not be read stay at the end, in the file's order, either way the table is sorted.
    const bool leftUnread = rig_.unreadRow(left.row()) != nullptr;
    const bool rightUnread = rig_.unreadRow(right.row()) != nullptr;
    if (leftUnread || rightUnread)
        return leftUnread != rightUnread && (sortOrder() == Qt::AscendingOrder) == rightUnread;
    const rig::Fixture& a = rig_.rig().fixtures.at(static_cast<std::size_t>(left.row()));
    const rig::Fixture& b = rig_.rig().fixtures.at(static_cast<std::size_t>(right.row()));
    switch (left.column()) {
    case RigModel::Number:
        return rig::compareFixtureNumbers(a.number, b.number) < 0;
    case RigModel::Universe:
        return a.universe < b.universe;
    case RigModel::Address:
        return std::pair(a.universe, a.address) < std::pair(b.universe, b.address);
    case RigModel::Channels:
        // A fixture with no known footprint counts as -1 and so sorts before every known channel
        // count.
        return a.footprint.value_or(-1) < b.footprint.value_or(-1);
    default:
        return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
    }
}

}  // namespace window
