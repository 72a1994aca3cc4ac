#include "platform/check_box.h"

#include "platform/application.h"

namespace platform {

CheckBox::CheckBox(const QString& text, bool checked, QWidget* parent) : QCheckBox(text, parent)
{
    QCheckBox::setChecked(checked);
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (!changingByCode_)
            guarded([this] {
                if (onClick)
                    onClick();
            });
    });
}

void CheckBox::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    changingByCode_ = true;
    QCheckBox::setChecked(checked);
    changingByCode_ = false;
    if (onClick)
        onClick();
}

}  // namespace platform
