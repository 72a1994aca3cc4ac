#pragma once

#include "fixtures/library.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

class QCompleter;
class QStringListModel;

// The rig table's type cell as a search over the fixture library: typing
// lists the definitions' modes whose maker, model and mode hold the words
// typed ("aura" lists "Martin MAC Aura, Standard Mode (14 ch)"); choosing one
// sets the fixture's maker, type, mode and footprint. Text typed and not
// chosen is the type as it stands, Enter taking it with the list open.

namespace window {

class RigModel;

// The type cell's editor.
class FixtureSearchEdit : public QLineEdit {
public:
    // The hits shown at most.
    static constexpr int kMaxHits = 200;

    FixtureSearchEdit(fixtures::Library& library, QWidget* parent);

    QCompleter* search() const { return completer_; }
    // The hit chosen, while the text is still its text.
    std::optional<fixtures::Hit> chosen() const;
    // Runs once a hit is chosen, or Enter is pressed on the text typed while
    // no hit is picked in the list.
    std::function<void()> onDone;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(const QString& text);

    fixtures::Library& library_;
    QStringListModel* list_;
    QCompleter* completer_;
    std::vector<fixtures::Hit> hits_;
    std::optional<fixtures::Hit> chosen_;
};

// Gives the Type column a FixtureSearchEdit where the model has a library.
class FixtureTypeDelegate : public QStyledItemDelegate {
public:
    FixtureTypeDelegate(RigModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    RigModel& model_;
};

}  // namespace window
