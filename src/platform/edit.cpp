#include "platform/edit.h"

#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

// Refuses a change that leaves the text longer than the limit and longer
// than it was. QLineEdit::setMaxLength would also cut text set by code.
class TypingLimit : public QValidator {
public:
    TypingLimit(int limit, const qsizetype& lengthBefore, QObject* parent)
        : QValidator(parent), limit_(limit), lengthBefore_(lengthBefore)
    {
    }

    State validate(QString& input, int&) const override
    {
        return input.size() <= std::max<qsizetype>(limit_, lengthBefore_) ? Acceptable : Invalid;
    }

private:
    int limit_;
    const qsizetype& lengthBefore_;
};

}  // namespace

Edit::Edit(const QString& text, int typingLimit, QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TypingLimit(typingLimit, lengthBefore_, this));
    lengthBefore_ = text.size();
    QLineEdit::setText(text);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& newText) {
        lengthBefore_ = newText.size();
        rule_.byUser();
    });
}

void Edit::setText(const QString& text)
{
    if (text == this->text())
        return;
    lengthBefore_ = text.size();
    rule_.byCode([&] { QLineEdit::setText(text); });
}

}  // namespace platform
