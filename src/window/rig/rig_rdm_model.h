#pragma once

#include "rdm/rig_assignment.h"
#include "rdm/rig_pairing.h"
#include "rig/fixture.h"
#include "window/rdm/row_move_model.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace window {

// The rig's fixtures with the devices they are paired with, one row per
// fixture by universe and address (rig order among equal addresses), then one
// row per device without a fixture. The devices of each universe are kept in
// an order, UID order at first; moving a row moves its fixture's device in
// that order among the devices of the fixture's type, so that it pairs with
// the fixture moved to, and the fixtures between take the next devices. Only
// a fixture paired by order moves, and only to a row of the same universe
// whose fixture is paired by order with a device of the same model. A move
// clears the results of the last Assign.
class RigRdmModel : public RowMoveModel {
public:
    enum Column {
        FixtureColumn,  // fixture number
        NameColumn,
        TypeColumn,
        UniverseColumn,
        AddressColumn,
        ChannelsColumn,
        UidColumn,
        ModelColumn,        // the device's manufacturer and model
        PairingColumn,      // "by UID", "by order", or "not paired: <why>"
        IdentifyColumn,     // "On" while the device identifies
        PersonalityColumn,  // of the last Assign: the personality chosen and what came of it
        AddressResultColumn,
        LabelColumn,
        ColumnCount,
    };

    explicit RigRdmModel(std::vector<rig::Fixture> fixtures, QObject* parent = nullptr);

    const std::vector<rig::Fixture>& fixtures() const { return fixtures_; }

    // Per fixture, its definition's maker and model, which its device may give
    // too (rdm::pairRig); the fixtures are paired again.
    void setDefinitionNames(std::vector<std::string> names);
    // What discovery found; the order starts as UID order.
    void setFound(std::vector<rdm::UniverseDevices> found);
    const rdm::Pairing& pairing() const { return pairing_; }
    // The paired device of row, or of the device row; none for an unpaired fixture.
    std::optional<std::pair<unsigned, rdm::Device>> deviceOf(int row) const;
    // Whether row may move to target (both rows' fixtures as the class says).
    bool canMove(int row, int target) const;

    void setIdentifying(const std::string& uid, unsigned universe, bool on);
    bool identifying(const std::string& uid) const;
    std::map<std::string, unsigned> takeIdentifying();

    void showAssignment(rdm::RigAssignment assignment);
    const rdm::RigAssignment& assignment() const { return assignment_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // One row; destinationChild counts rows before the move, as
    // QAbstractItemModel::beginMoveRows does. The rows stay where they are:
    // their devices change.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
        int destinationChild) override;

private:
    const rdm::FixturePair* pairOf(int row) const;
    const rdm::FixtureAssignment* assignmentOf(int row) const;
    QVariant display(int row, int column) const;
    void repair();
    // Points each fixture row at its pair, its assignment and why it is not
    // paired, after the pairing or the assignment changed.
    void indexRows();

    std::vector<rig::Fixture> fixtures_;
    std::vector<std::size_t> rowFixtures_;  // the fixture of each fixture row
    std::vector<rdm::UniverseDevices> found_;
    std::vector<std::string> order_;  // every device found, in the order given
    std::vector<std::string> definitionNames_;
    rdm::Pairing pairing_;
    rdm::RigAssignment assignment_;
    struct RowIndex {
        const rdm::FixturePair* pair = nullptr;
        const rdm::FixtureAssignment* assigned = nullptr;
        const rdm::UnpairedFixture* unpaired = nullptr;
    };
    std::vector<RowIndex> rowIndex_;               // one a fixture row
    std::map<std::string, unsigned> identifying_;  // UID to universe
};

}  // namespace window
