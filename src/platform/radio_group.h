#pragma once

#include "platform/change_rule.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include <functional>

// A captioned group of radio items, one below the other, of which one or
// none is selected. Tab reaches the group only through its selected item;
// with none selected the group takes no Tab focus. On an item, Up and Left
// select the item above and Down and Right the one below, as a user's click
// would, wrapping from the last item to the first and back.

namespace platform {

class RadioGroup : public QGroupBox {
public:
    // itemIndex as for setItemIndex; no handler runs.
    RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent = nullptr);

    int itemIndex() const;  // -1 when no item is selected
    // Clamps index into -1 .. item count - 1 and selects that item (none for
    // -1). When a different item gets selected, runs onClick directly, so its
    // exceptions reach the caller; clearing the selection runs nothing.
    void setItemIndex(int index);

    // Runs when a different item gets selected, by the user (guarded:
    // exceptions end in the error box) or by setItemIndex.
    std::function<void()> onClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(int index);
    void updateTabFocus();

    QButtonGroup items_;
    ChangeRule rule_{onClick};
};

}  // namespace platform
