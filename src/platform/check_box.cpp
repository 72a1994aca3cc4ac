/*
 * Routes clicks and setChecked through one ChangeRule, so onClick runs once for each change.
 */
#include "platform/check_box.h"

namespace platform {

CheckBox::CheckBox(const QString& text, bool checked, QWidget* parent) : QCheckBox(text, parent)
{
    QCheckBox::setChecked(checked);
    connect(this, &QAbstractButton::toggled, this, [this] { rule_.byUser(); });
}

void CheckBox::setChecked(bool checked)
{
    // byCode runs the handler unconditionally, so calls that change nothing stop here.
    if (checked == isChecked())
        return;
    rule_.byCode([&] { QCheckBox::setChecked(checked); });
}

}  // namespace platform
