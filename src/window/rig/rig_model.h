#pragma once

#include "fixtures/matching.h"
#include "profiles/dip_profile.h"
#include "rig/checks.h"
#include "rig/fixture_profile.h"
#include "rig/fixture.h"
#include "rig/rig_view.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QUndoStack>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The rig's fixtures as a table: one row per fixture in rig order, a column
// per field, one for the fixture's definition and one for its problems; then
// one row per row of its file that could not be read (rig::KeptRow with a
// reason), in the file's order, showing its fields as written and why in
// Problems. Such a row's cells are edited as the file's fields: once the row
// reads it becomes a fixture where it stood in the file; removed, it is gone
// from the file; left alone, it is saved as it was. Cells
// are edited in place and read by the rig file's own field rules
// (rig::readField); a value that cannot be read or is out of range is
// refused, the fixture kept as it was and the reason given to onRefused.
// Every change of the rig (an edit, a paste, a chosen definition, added and
// removed fixtures, UIDs stored by RDM) is a step of history(), so that it
// can be undone; the rig is modified while history() is away from its clean
// state. The model never reorders the rig: a sorted table is a proxy over it.

namespace window {

inline const QColor kProblemText(200, 0, 0);

class RigModel : public QAbstractTableModel {
public:
    enum Column {
        Number,
        Name,
        Type,
        Universe,
        Address,
        Channels,
        Mode,
        Position,
        Colour,
        RdmUid,
        Profile,
        Definition,
        Problems,
        Check,  // the live patch check's result: "seen 2026-12-18 01:23"
        Count
    };

    // Where the Profile column's display text comes from a fixture's type or
    // the default, not from the fixture's own cell.
    static constexpr int kProfileInheritedRole = Qt::UserRole;
    // True on the rows of the file that could not be read.
    static constexpr int kUnreadRowRole = Qt::UserRole + 1;

    explicit RigModel(QObject* parent = nullptr);
    ~RigModel() override;

    const rig::Rig& rig() const { return rig_; }
    // Replaces the whole rig and forgets the history; not a change the user made.
    void setRig(rig::Rig rig);
    // The DIP switch profiles the fixtures are checked against (the built-in
    // ones until set); the problems are found again. Not a change of the rig.
    void setProfiles(std::vector<rig::DipProfile> profiles);
    const std::vector<rig::DipProfile>& profiles() const { return profiles_; }
    // The colours the user chose for types (none until set); the colours are
    // worked out again. Not a change of the rig.
    void setChosenColours(rig::ChosenColours chosen);
    const rig::ChosenColours& chosenColours() const { return chosenColours_; }
    // Each fixture's view and the rig's problems, worked out once per change.
    const rig::RigView& view() const { return view_; }
    // The fixture definitions the fixtures are matched to (none until set;
    // the library must outlive the model); the matches and problems are found
    // again. The Definition column shows each fixture's match.
    void setLibrary(fixtures::Library* library);
    fixtures::Library* library() const { return library_; }
    // Per fixture, its match (empty without a library).
    const std::vector<fixtures::Match>& matches() const { return matches_; }
    // Per fixture, what its definition says of its footprint (empty without a library).
    const std::vector<std::optional<rig::DefinedFootprint>>& definedFootprints() const { return defined_; }
    // The row of the file the table's row shows, where it is one that could
    // not be read; nullptr for a fixture's row.
    const rig::KeptRow* unreadRow(int row) const;
    // Makes the row's fixture the hit's definition and mode: its maker, type,
    // mode and footprint; one step.
    void chooseDefinition(int row, const fixtures::Hit& hit);
    // Fixtures added at the end, as one step.
    void addFixtures(const std::vector<rig::Fixture>& fixtures);
    // Removes the rows given, fixtures and rows that could not be read (any
    // order, repeats and rows out of range ignored), as one step.
    void removeRows(std::vector<int> rows);
    // Sets whole fixtures (row, fixture) as one step named text; a fixture
    // equal to the one in place changes nothing, and with no change no step is made.
    void changeFixtures(std::vector<std::pair<int, rig::Fixture>> fixtures, const QString& text);
    // Pastes tab-separated rows of cells (as a spreadsheet copies them) from
    // the cell at, each read as an edit of its cell; rows and columns past the
    // fixtures' end are left out; a paste into a row that could not be read
    // is refused. One step; nothing is changed when any cell is
    // refused (onRefused names it) or `at` is not editable.
    bool paste(const QModelIndex& at, const QString& cells);

    const std::vector<rig::Problem>& problems() const { return view_.problems; }
    // The texts of every problem naming the row's fixture; rows of fixtures only.
    QStringList problemsOf(int row) const;

    QUndoStack& history() { return history_; }
    bool modified() const { return !history_.isClean(); }
    // Not modified: the rig as it stands is what its file holds. Modified: it
    // stays so, whatever is undone, until set otherwise (an imported patch).
    void setModified(bool modified);

    std::function<void(const QModelIndex& cell, const QString& reason)> onRefused;
    std::function<void()> onChanged;  // after every change of the rig, its profiles or modified()

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    class Step;

    // f with cell's column set to text, or nullopt after onRefused.
    std::optional<rig::Fixture> edited(rig::Fixture f, const QModelIndex& cell, const QString& text);
    QVariant unreadData(const rig::KeptRow& unread, int column, int role) const;
    // The unread row's cell set to text: the row mended into a fixture, or still unread; one step.
    bool mendRow(const QModelIndex& cell, const QString& text);
    // The unread row at the table's row made the fixture at the rig's row at, the file's kept rows then kept.
    void mendInto(int row, int at, const rig::Fixture& fixture, std::vector<rig::KeptRow> kept);
    void swapFixtures(std::vector<std::pair<int, rig::Fixture>>& fixtures);
    // The file's kept rows set: the unread rows' table rows go and come again
    // where the unread rows change.
    void setKeptRows(std::vector<rig::KeptRow> kept);
    void takeUnreadRows(const std::vector<int>& rows);  // table rows of unread rows, ascending
    // One change of the table's rows as a change of its layout, however many
    // rows go or come: newRowOf gives each table row its row after the change
    // (-1: gone). The table keeps its selection and where it is scrolled to.
    void relayout(const std::vector<int>& newRowOf, const std::function<void()>& change);
    void insertFixtures(const std::vector<std::pair<int, rig::Fixture>>& fixtures);  // rows ascending
    std::vector<std::pair<int, rig::Fixture>> takeFixtures(const std::vector<int>& rows);  // rows ascending
    void changed();  // works the matches, the view and the unread rows out again
    int fixtureRows() const { return static_cast<int>(rig_.fixtures.size()); }
    void notify();   // runs onChanged

    rig::Rig rig_;
    std::vector<rig::DipProfile> profiles_ = rig::builtInProfiles();
    rig::ChosenColours chosenColours_;
    rig::RigView view_;
    std::vector<std::vector<std::size_t>> problemsOfFixture_;
    std::vector<std::size_t> unread_;  // the file's kept rows that could not be read, by place in keptRows
    fixtures::Library* library_ = nullptr;
    std::vector<fixtures::Match> matches_;  // per fixture, where there is a library
    std::vector<std::optional<rig::DefinedFootprint>> defined_;
    QUndoStack history_;
};

}  // namespace window
