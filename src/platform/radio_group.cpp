/*
 * Builds a column of radio buttons in a button group whose ids are their indices, and keeps
 * selection, Tab focus and change reporting in step. Code selects through select, the keyboard
 * through eventFilter's click, and every toggle refreshes which item takes Tab focus.
 */
#include "platform/radio_group.h"

#include <QKeyEvent>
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
        item->installEventFilter(this);
    }
    // Selecting before connecting keeps the initial selection from reaching rule_.
    select(std::clamp(itemIndex, -1, static_cast<int>(items.size()) - 1));
    connect(&items_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        updateTabFocus();
        // A change toggles the old item off and the new one on; only the toggle that checks
        // reports a user change, so it counts once.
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

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Qt moves between radio items by their places on screen, so in a column
    // Left and Right find nothing and the ends do not wrap.
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    else if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    const int from = items_.id(qobject_cast<QAbstractButton*>(watched));
    if (step == 0 || from < 0)
        return QGroupBox::eventFilter(watched, event);

    const auto count = static_cast<int>(items_.buttons().size());
    // from is a member's id, so count is at least 1; with 3 items, Up on item 0 gives (0 - 1 + 3)
    // % 3 = 2, the last item.
    QAbstractButton* next = items_.button((from + step + count) % count);
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // click checks the item as a user's click would, so the user path reports the change;
    // returning true keeps Qt's own arrow handling from moving again.
    next->click();
    return true;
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
    // Only the checked item takes Tab focus; the others still take focus by click.
    for (QAbstractButton* item : items_.buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace platform
