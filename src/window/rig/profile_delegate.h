#pragma once

#include "profiles/dip_profile.h"

#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// The editor of the rig table's Profile cells: a list of the profiles in
// force, headed by "By type" (an empty cell: the profile of the fixture's type).

namespace window {

class ProfileDelegate : public QStyledItemDelegate {
public:
    // profiles gives the profiles in force when an editor opens.
    ProfileDelegate(std::function<const std::vector<rig::DipProfile>&()> profiles, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<const std::vector<rig::DipProfile>&()> profiles_;
};

}  // namespace window
