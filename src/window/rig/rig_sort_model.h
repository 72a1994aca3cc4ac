#pragma once

#include <QSortFilterProxyModel>

#include <vector>

// The rig table as it is sorted by a click on a column's heading: a view over
// a RigModel that leaves the rig's own order alone. Fixture numbers sort as
// people read them (rig::compareFixtureNumbers), addresses by universe and
// address, universes and channels by value, other columns as text without
// regard to case; ties keep the rig's order. The rows of the file that could
// not be read stay at the end.

namespace window {

class RigModel;

class RigSortModel : public QSortFilterProxyModel {
public:
    explicit RigSortModel(RigModel& rig, QObject* parent = nullptr);

    // The rig's rows of the view's rows, in the view's order.
    std::vector<int> rigRows(const QModelIndexList& viewRows) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RigModel& rig_;
};

}  // namespace window
