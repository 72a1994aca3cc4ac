#pragma once

#include "platform/change_rule.h"

#include <QCheckBox>

#include <functional>

namespace platform {

// A check box whose click handler runs on every change of its state.
class CheckBox : public QCheckBox {
public:
    // No handler runs for the initial state.
    CheckBox(const QString& text, bool checked, QWidget* parent = nullptr);

    // When the state changes, runs onClick directly, so its exceptions reach
    // the caller. (QCheckBox::setChecked, reached through a base pointer,
    // counts as a user change.)
    void setChecked(bool checked);

    // Runs on every change of the state, by the user (click or Space;
    // guarded: exceptions end in the error box) or by setChecked.
    std::function<void()> onClick;

private:
    ChangeRule rule_{onClick};
};

}  // namespace platform
