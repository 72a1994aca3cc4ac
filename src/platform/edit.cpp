#include "platform/edit.h"

#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

bool isLineBreakOrControl(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

qsizetype commonPrefixLength(QStringView a, QStringView b)
{
    const auto limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

qsizetype commonSuffixLength(QStringView a, QStringView b)
{
    const auto limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length])
        ++length;
    return length;
}

// Cuts what a change inserted down to what may stay. The validator is the one
// place every user change passes (typing, pasting, dropping, input methods);
// QLineEdit::setMaxLength would also cut text set by code, and a refused
// paste would lose all of it.
class UserInputFilter : public QValidator {
public:
    UserInputFilter(int limit, const QString& textBefore, QObject* parent)
        : QValidator(parent), limit_(limit), textBefore_(textBefore)
    {
    }

    State validate(QString& input, int& cursor) const override
    {
        const QString& before = textBefore_;
        if (input == before)
            return Acceptable;  // text set by code, or nothing changed

        // input = kept head + inserted + kept tail; before = kept head + removed + kept tail.
        // The cursor stands at the end of what was inserted; where it does not
        // fit that shape, the longest common tail is taken.
        qsizetype tail = input.size() - std::clamp<qsizetype>(cursor, 0, input.size());
        if (tail > before.size() || QStringView(input).right(tail) != QStringView(before).right(tail))
            tail = commonSuffixLength(input, before);
        const qsizetype head = commonPrefixLength(
            QStringView(input).first(input.size() - tail), QStringView(before).first(before.size() - tail));
        QString inserted = input.mid(head, input.size() - tail - head);
        inserted.removeIf(isLineBreakOrControl);

        const qsizetype keptLength = head + tail;
        const qsizetype room = std::max<qsizetype>(limit_, before.size()) - keptLength;
        inserted.truncate(std::clamp<qsizetype>(room, 0, inserted.size()));
        QString result = input.first(head) + inserted + input.last(tail);
        if (result == before)
            return Invalid;  // nothing of the change is left: refused whole, so no change is reported
        if (result != input) {
            input = std::move(result);
            cursor = static_cast<int>(head + inserted.size());
        }
        return Acceptable;
    }

private:
    int limit_;
    const QString& textBefore_;
};

}  // namespace

Edit::Edit(const QString& text, int typingLimit, QWidget* parent) : QLineEdit(parent), textBefore_(text)
{
    setValidator(new UserInputFilter(typingLimit, textBefore_, this));
    QLineEdit::setText(text);
    setCursorPosition(0);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& newText) {
        textBefore_ = newText;
        rule_.byUser();
    });
}

void Edit::setText(const QString& text)
{
    if (text == this->text())
        return;
    textBefore_ = text;
    rule_.byCode([&] {
        QLineEdit::setText(text);
        setCursorPosition(0);
    });
}

}  // namespace platform
