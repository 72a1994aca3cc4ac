#pragma once

#include "fixtures/matching.h"
#include "profiles/dip_profile.h"
#include "rig/fixture.h"
#include "rig/rig_view.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <vector>

// The rig's fixtures as a table: one row per fixture in rig order, a column
// per field, one for the fixture's definition and one for its problems. Cells are edited in place; a
// value out of range or malformed is refused and the reason given to
// onRefused. Sorting reorders the rig itself, so that its order on labels
// and in the file is the order shown.

namespace window {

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
        Count
    };

    explicit RigModel(QObject* parent = nullptr);

    const rig::Rig& rig() const { return rig_; }
    // Replaces the whole rig; not a change the user made.
    void setRig(rig::Rig rig);
    // The DIP switch profiles the fixtures are checked against (the built-in
    // ones until set); the problems are found again.
    void setProfiles(std::vector<rig::DipProfile> profiles);
    const std::vector<rig::DipProfile>& profiles() const { return profiles_; }
    // The colours the user chose for types (none until set); the colours are worked out again.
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
    // Makes the row's fixture the hit's definition and mode: its maker, type,
    // mode and footprint; a change the user made.
    void chooseDefinition(int row, const fixtures::Hit& hit);
    // Fixtures added at the end.
    void addFixtures(const std::vector<rig::Fixture>& fixtures);
    // Removes the rows given (any order, repeats allowed).
    void removeRows(std::vector<int> rows);
    const std::vector<rig::Problem>& problems() const { return view_.problems; }
    // The texts of every problem naming the row's fixture.
    QStringList problemsOf(int row) const;

    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    std::function<void(const QString& reason)> onRefused;
    std::function<void()> onChanged;  // after every change of the rig, edits and sorting included

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void changed();
    bool refuse(const QString& reason);

    rig::Rig rig_;
    std::vector<rig::DipProfile> profiles_ = rig::builtInProfiles();
    rig::ChosenColours chosenColours_;
    rig::RigView view_;
    std::vector<std::vector<std::size_t>> problemsOfFixture_;
    fixtures::Library* library_ = nullptr;
    std::vector<fixtures::Match> matches_;  // per fixture, where there is a library
    std::vector<std::optional<rig::DefinedFootprint>> defined_;
    bool modified_ = false;
};

}  // namespace window
