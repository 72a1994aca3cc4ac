#include "window/rig/fixture_search.h"

#include "platform/application.h"
#include "window/rig/rig_model.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>

namespace window {

namespace {

constexpr int kEntryPadding = 16;  // the list's margins around an entry's text, in pixels

}  // namespace

FixtureSearchEdit::FixtureSearchEdit(fixtures::Library& library, QWidget* parent)
    : QLineEdit(parent), library_(library), list_(new QStringListModel(this)), completer_(new QCompleter(this))
{
    completer_->setModel(list_);
    // The list is the library's search, not a filter of what it holds.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    setCompleter(completer_);
    // Watched before the completer, which takes Enter on a list without a pick.
    completer_->popup()->installEventFilter(this);
    connect(
        this, &QLineEdit::textEdited, this, [this](const QString& text) { platform::guarded([&] { find(text); }); });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        platform::guarded([&] {
            const auto row = static_cast<std::size_t>(index.row());
            if (row >= hits_.size())
                return;
            chosen_ = hits_[row];
            setText(QString::fromStdString(chosen_->text()));
            if (onDone)
                onDone();
        });
    });
}

void FixtureSearchEdit::find(const QString& text)
{
    chosen_.reset();
    hits_ = library_.search(text.toStdString());
    if (hits_.size() > static_cast<std::size_t>(kMaxHits))
        hits_.resize(kMaxHits);
    QStringList texts;
    for (const fixtures::Hit& hit : hits_)
        texts << QString::fromStdString(hit.text());
    list_->setStringList(texts);
    QAbstractItemView* popup = completer_->popup();
    if (texts.isEmpty()) {
        popup->hide();
        return;
    }
    // As wide as its longest entry, where the cell is narrower.
    int longest = 0;
    for (const QString& entry : texts)
        longest = std::max(longest, popup->fontMetrics().horizontalAdvance(entry));
    const int wanted
        = longest + kEntryPadding + popup->verticalScrollBar()->sizeHint().width() + 2 * popup->frameWidth();
    // The line edit shows the list again at its own width after each key.
    popup->setMinimumWidth(std::max(width(), wanted));
    completer_->complete();
}

bool FixtureSearchEdit::eventFilter(QObject* watched, QEvent* event)
{
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (watched != completer_->popup() || !key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || completer_->popup()->currentIndex().isValid())
        return QLineEdit::eventFilter(watched, event);
    completer_->popup()->hide();
    platform::guarded([&] {
        if (onDone)
            onDone();
    });
    return true;
}

std::optional<fixtures::Hit> FixtureSearchEdit::chosen() const
{
    if (chosen_ && text() == QString::fromStdString(chosen_->text()))
        return chosen_;
    return std::nullopt;
}

FixtureTypeDelegate::FixtureTypeDelegate(RigModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model)
{
}

QWidget* FixtureTypeDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row of the file that could not be read takes its type as written.
    if (!model_.library() || index.data(RigModel::kUnreadRowRole).toBool())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = new FixtureSearchEdit(*model_.library(), parent);
    auto* self = const_cast<FixtureTypeDelegate*>(this);
    edit->onDone = [self, edit] {
        emit self->commitData(edit);
        emit self->closeEditor(edit);
    };
    return edit;
}

void FixtureTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* search = dynamic_cast<FixtureSearchEdit*>(editor);
    if (search && search->chosen()) {
        // The table may show the rig sorted, through a proxy: the rig's own row is the source's.
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
        model_.chooseDefinition(proxy ? proxy->mapToSource(index).row() : index.row(), *search->chosen());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

}  // namespace window
