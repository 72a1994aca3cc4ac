#pragma once

#include "platform/change_rule.h"

#include <QLineEdit>

#include <functional>

// A one-line edit whose user input is filtered while text set by code is not.
// What the user puts in, by typing, pasting or dropping, loses its control
// characters and line breaks, and only as much of it is taken as keeps the
// text within the limit (or within the length of a longer text set by code).

namespace platform {

class Edit : public QLineEdit {
public:
    // No handler runs for the initial text; it is shown from its start.
    Edit(const QString& text, int typingLimit, QWidget* parent = nullptr);

    // Keeps text whole, whatever its length or characters, and shows it from
    // its start (cursor at 0). When it differs from the current text, runs
    // onChange directly, so its exceptions reach the caller.
    // (QLineEdit::setText, reached through a base pointer, counts as a user change.)
    void setText(const QString& text);

    // Runs on every change of the text, by the user (guarded: exceptions end
    // in the error box) or by setText.
    std::function<void()> onChange;

private:
    QString textBefore_;  // the text before a change is checked
    ChangeRule rule_{onChange};
};

}  // namespace platform
