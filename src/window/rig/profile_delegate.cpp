/*
 * Gives the rig table's Profile cells a combo box, built fresh from the profiles callback each
 * time an editor opens. Its first item, "By type", carries an empty string, and every other item
 * carries a profile's name. setEditorData selects the cell's name, and setModelData writes the
 * chosen item's data back.
 */
#include "window/rig/profile_delegate.h"

#include <QComboBox>

namespace window {

ProfileDelegate::ProfileDelegate(std::function<const std::vector<rig::DipProfile>&()> profiles, QObject* parent)
    : QStyledItemDelegate(parent), profiles_(std::move(profiles))
{
}

QWidget* ProfileDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QComboBox(parent);
    editor->addItem(QStringLiteral("By type"), QString());
    for (const rig::DipProfile& profile : profiles_()) {
        const QString name = QString::fromUtf8(profile.name);
        editor->addItem(name, name);
    }
    return editor;
}

void ProfileDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* list = static_cast<QComboBox*>(editor);
    const QString own = index.data(Qt::EditRole).toString();
    int at = list->findData(own, Qt::UserRole, Qt::MatchFixedString);  // names match without regard to case
    if (at < 0) {
        // A name no profile has: kept as written, so that opening the list changes nothing.
        list->addItem(own, own);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

void ProfileDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The item's data is written, so "By type" stores an empty cell, not its label.
    model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
}

}  // namespace window
