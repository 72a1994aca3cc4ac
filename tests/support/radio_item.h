#pragma once

#include "platform/radio_group.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace tests {

inline QRadioButton* radioItem(const platform::RadioGroup& group, int index)
{
    return group.findChildren<QRadioButton*>()[index];
}

// Clicks an item where a radio button takes clicks: on its mark or its text.
inline void clickRadioItem(const platform::RadioGroup& group, int index)
{
    QRadioButton* item = radioItem(group, index);
    QStyleOptionButton option;
    option.initFrom(item);
    option.text = item->text();
    const QRect clickable = item->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, item);
    QTest::mouseClick(item, Qt::LeftButton, {}, clickable.center());
}

}  // namespace tests
