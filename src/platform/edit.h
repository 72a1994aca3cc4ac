#pragma once

#include "platform/change_rule.h"

#include <QLineEdit>

#include <functional>

// A one-line edit whose typing is limited while text set by code is not:
// the user cannot make the text longer than the limit (nor longer than a
// text set by code), whether by typing, pasting or dropping.

namespace platform {

class Edit : public QLineEdit {
public:
    // No handler runs for the initial text.
    Edit(const QString& text, int typingLimit, QWidget* parent = nullptr);

    // Keeps text whole, whatever its length. When it differs from the current
    // text, runs onChange directly, so its exceptions reach the caller.
    // (QLineEdit::setText, reached through a base pointer, counts as a user change.)
    void setText(const QString& text);

    // Runs on every change of the text, by the user (guarded: exceptions end
    // in the error box) or by setText.
    std::function<void()> onChange;

private:
    qsizetype lengthBefore_ = 0;  // the length of the text before a change is checked
    ChangeRule rule_{onChange};
};

}  // namespace platform
