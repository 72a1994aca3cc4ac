#include "platform/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent)
{
    auto* layout = new QVBoxLayout(this);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        layout->addWidget(item);
        items_.addButton(item, static_cast<int>(i));
    }
    select(std::clamp(itemIndex, -1, static_cast<int>(items.size()) - 1));
    connect(&items_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        updateTabFocus();
        if (checked)
            rule_.byUser();
    });
}

int RadioGroup::itemIndex() const
{
    return items_.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    index = std::clamp(index, -1, static_cast<int>(items_.buttons().size()) - 1);
    if (index == itemIndex())
        return;
    // Clearing the selection runs nothing.
    rule_.byCode([&] { select(index); }, index != -1);
}

void RadioGroup::select(int index)
{
    if (index >= 0) {
        items_.button(index)->setChecked(true);
    } else if (QAbstractButton* checked = items_.checkedButton()) {
        // An exclusive group keeps its checked item; it lets go only while not exclusive.
        items_.setExclusive(false);
        checked->setChecked(false);
        items_.setExclusive(true);
    }
    updateTabFocus();
}

void RadioGroup::updateTabFocus()
{
    for (QAbstractButton* item : items_.buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace platform
