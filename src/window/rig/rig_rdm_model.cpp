/*
 * Provides the table model behind the rig RDM dialog: one row per fixture, sorted by universe and
 * then address, followed by one row per discovered device that no fixture took. rdm::pairRig
 * computes the pairing from the fixtures, the discovered devices and order_, a list of device
 * UIDs; a row move changes only order_ and then pairs again. rowIndex_ holds, per fixture row,
 * pointers into pairing_ and assignment_, so indexRows must run after either is replaced.
 * identifying_ maps the UIDs of flashing devices to their universes for the Identify column and
 * the row colours.
 */
#include "window/rig/rig_rdm_model.h"

#include "platform/byte_text.h"
#include "rdm/rig_report.h"
#include "rdm/texts.h"
#include "window/rdm/rdm_colours.h"

#include <QBrush>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace window {

namespace {

// The dragged row's number, for drops within the same view.
constexpr const char* kRowMimeType = "application/x-tessarund-rig-rdm-row";

// Outcomes shown in the failure colour. Verified has its own colour, and every other outcome keeps
// the default.
bool failed(rdm::Outcome outcome)
{
    return outcome == rdm::Outcome::Refused || outcome == rdm::Outcome::NoAnswer || outcome == rdm::Outcome::Mismatch
        || outcome == rdm::Outcome::Unknown || outcome == rdm::Outcome::NotAttempted;
}

}  // namespace

RigRdmModel::RigRdmModel(std::vector<rig::Fixture> fixtures, QObject* parent)
    : RowMoveModel(QString::fromUtf8(kRowMimeType), parent),
      fixtures_(std::move(fixtures)),
      rowFixtures_(fixtures_.size())
{
    // rowFixtures_ maps row to fixture index. The stable sort keeps fixtures with the same
    // universe and address in the order they were given. Example: fixtures at (2,1), (1,10), (1,1)
    // give rows 2, 1, 0.
    std::iota(rowFixtures_.begin(), rowFixtures_.end(), std::size_t{0});
    std::stable_sort(rowFixtures_.begin(), rowFixtures_.end(), [this](std::size_t a, std::size_t b) {
        return std::tuple(fixtures_[a].universe, fixtures_[a].address)
            < std::tuple(fixtures_[b].universe, fixtures_[b].address);
    });
    // Fills pairing_ and rowIndex_ before any discovery, while found_ and order_ are still empty.
    repair();
}

void RigRdmModel::setFound(std::vector<rdm::UniverseDevices> found)
{
    // A reset and not dataChanged, because the number of unpaired device rows can change.
    beginResetModel();
    found_ = std::move(found);
    order_.clear();
    // A new discovery restarts the device order in the order the devices were found, so earlier
    // moves are dropped.
    for (const rdm::UniverseDevices& universe : found_)
        for (const rdm::Device& device : universe.devices)
            order_.push_back(device.uid);
    // The old assignment's pairs may no longer hold for the new devices.
    assignment_ = {};
    repair();
    endResetModel();
}

void RigRdmModel::repair()
{
    pairing_ = rdm::pairRig(fixtures_, found_, order_);
    indexRows();
}

void RigRdmModel::indexRows()
{
    // Inverse of rowFixtures_, from fixture index to row, so pairs and assignments, which name
    // fixtures, can be placed on their rows.
    std::vector<std::size_t> rowOfFixture(fixtures_.size());
    for (std::size_t row = 0; row < rowFixtures_.size(); ++row)
        rowOfFixture[rowFixtures_[row]] = row;
    // Clears every old pointer, because the vectors they pointed into may have been replaced.
    rowIndex_.assign(rowFixtures_.size(), {});
    for (const rdm::FixturePair& pair : pairing_.pairs)
        rowIndex_[rowOfFixture[pair.fixture]].pair = &pair;
    for (const rdm::FixtureAssignment& assigned : assignment_.fixtures)
        rowIndex_[rowOfFixture[assigned.pair.fixture]].assigned = &assigned;
    for (const rdm::UnpairedFixture& unpaired : pairing_.unpairedFixtures)
        rowIndex_[rowOfFixture[unpaired.fixture]].unpaired = &unpaired;
}

const rdm::FixturePair* RigRdmModel::pairOf(int row) const
{
    // Rows past the fixture rows, and -1, give nullptr.
    return row < 0 || row >= static_cast<int>(rowIndex_.size()) ? nullptr
                                                                : rowIndex_[static_cast<std::size_t>(row)].pair;
}

const rdm::FixtureAssignment* RigRdmModel::assignmentOf(int row) const
{
    return row < 0 || row >= static_cast<int>(rowIndex_.size()) ? nullptr
                                                                : rowIndex_[static_cast<std::size_t>(row)].assigned;
}

std::optional<std::pair<unsigned, rdm::Device>> RigRdmModel::deviceOf(int row) const
{
    // Device rows come after the fixture rows. Example: with 5 fixtures, row 6 gives
    // unpairedDevices[1]. A fixture row without a pair gives a negative deviceRow and so nullopt.
    if (const rdm::FixturePair* pair = pairOf(row))
        return std::pair(pair->universe, pair->device);
    const int deviceRow = row - static_cast<int>(rowFixtures_.size());
    if (deviceRow < 0 || deviceRow >= static_cast<int>(pairing_.unpairedDevices.size()))
        return std::nullopt;
    const rdm::UnpairedDevice& unpaired = pairing_.unpairedDevices[static_cast<std::size_t>(deviceRow)];
    return std::pair(unpaired.universe, unpaired.device);
}

bool RigRdmModel::canMove(int row, int target) const
{
    const rdm::FixturePair* from = pairOf(row);
    const rdm::FixturePair* to = pairOf(target);
    // The two devices are swapped, so both rows must be paired by order on the same universe, and
    // each device must match the other fixture's type. Device rows and unpaired fixtures have no
    // pair and cannot move.
    return from && to && from != to && from->by == rdm::PairedBy::Order && to->by == rdm::PairedBy::Order
        && from->universe == to->universe && rdm::modelMatches(to->device, fixtures_[from->fixture].type)
        && rdm::modelMatches(from->device, fixtures_[to->fixture].type);
}

void RigRdmModel::setIdentifying(const std::string& uid, unsigned universe, bool on)
{
    // Keeps the universe so the device can be switched off there later.
    if (on)
        identifying_[uid] = universe;
    else
        identifying_.erase(uid);
    // The whole table is reported changed because both the Identify column and the row backgrounds
    // depend on this state. An empty table has no valid index for the range.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

bool RigRdmModel::identifying(const std::string& uid) const
{
    return identifying_.count(uid) > 0;
}

std::map<std::string, unsigned> RigRdmModel::takeIdentifying()
{
    // Leaves the map empty, so the table stops showing flashing devices.
    std::map<std::string, unsigned> taken = std::exchange(identifying_, {});
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    return taken;
}

void RigRdmModel::showAssignment(rdm::RigAssignment assignment)
{
    assignment_ = std::move(assignment);
    // Re-points each row at its entry in the new assignment.
    indexRows();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int RigRdmModel::rowCount(const QModelIndex& parent) const
{
    // Fixture rows plus the device rows that no fixture took.
    return parent.isValid() ? 0 : static_cast<int>(rowFixtures_.size() + pairing_.unpairedDevices.size());
}

int RigRdmModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RigRdmModel::display(int row, int column) const
{
    const bool fixtureRow = row < static_cast<int>(rowFixtures_.size());
    const std::optional<std::pair<unsigned, rdm::Device>> device = deviceOf(row);
    // A device row fills only Universe and Pairing here; its UID, Device and Identify cells come
    // from the shared part at the end.
    if (!fixtureRow) {
        const rdm::UnpairedDevice& unpaired
            = pairing_.unpairedDevices[static_cast<std::size_t>(row) - rowFixtures_.size()];
        switch (column) {
        case UniverseColumn:
            return unpaired.universe;
        case PairingColumn:
            return platform::textFromBytes(rdm::notPairedText(unpaired.why));
        default:
            break;
        }
    } else {
        const std::size_t index = rowFixtures_[static_cast<std::size_t>(row)];
        const rig::Fixture& fixture = fixtures_[index];
        const rdm::FixturePair* pair = pairOf(row);
        const rdm::FixtureAssignment* assigned = assignmentOf(row);
        switch (column) {
        case FixtureColumn:
            return platform::textFromBytes(fixture.number);
        case NameColumn:
            return platform::textFromBytes(fixture.name);
        case TypeColumn:
            return platform::textFromBytes(fixture.type);
        case UniverseColumn:
            return fixture.universe;
        case AddressColumn:
            return fixture.address;
        case ChannelsColumn:
            return fixture.footprint ? QVariant(*fixture.footprint) : QVariant();
        case PairingColumn: {
            if (pair)
                return platform::textFromBytes(rdm::pairedText(pair->by));
            const rdm::UnpairedFixture* unpaired = rowIndex_[static_cast<std::size_t>(row)].unpaired;
            return unpaired ? platform::textFromBytes(rdm::notPairedText(unpaired->why)) : QVariant();
        }
        case PersonalityColumn:
            if (!assigned)
                return {};
            // Example: personality 3 described as "8ch" gives "3 8ch: " followed by the reply
            // text; without a personality, only the reply text.
            return platform::textFromBytes((assigned->personality ? std::to_string(assigned->personality->number) + " "
                                    + assigned->personality->description + ": "
                                               : std::string())
                + rdm::replyText(assigned->personalityReply));
        case AddressResultColumn:
            return assigned ? platform::textFromBytes(rdm::replyText(assigned->addressReply)) : QVariant();
        case LabelColumn:
            return assigned ? platform::textFromBytes(rdm::replyText(assigned->labelReply)) : QVariant();
        default:
            break;
        }
    }
    // Fixture rows reach this point only for the UID, Device and Identify columns, and only their
    // paired device fills them.
    if (!device)
        return {};
    switch (column) {
    case UidColumn:
        return platform::textFromBytes(device->second.uid);
    case ModelColumn:
        // Leaves out the separating space when the manufacturer is empty.
        return platform::textFromBytes(
            device->second.manufacturer + (device->second.manufacturer.empty() ? "" : " ") + device->second.model);
    case IdentifyColumn:
        return identifying(device->second.uid) ? QStringLiteral("On") : QString();
    default:
        return {};
    }
}

QVariant RigRdmModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tool tip repeats the cell text, so wrapped or narrow columns can be read in full.
        return display(row, column);
    case Qt::BackgroundRole: {
        const auto device = deviceOf(row);
        // The whole row is highlighted while its device flashes.
        return device && identifying(device->second.uid) ? QBrush(kIdentifyBackground) : QVariant();
    }
    case Qt::ForegroundRole: {
        // Every row without a pair, whether a fixture or a device row, shows its Pairing text in
        // the failure colour.
        if (column == PairingColumn)
            return pairOf(row) ? QVariant() : QBrush(kFailedText);
        const rdm::FixtureAssignment* assigned = assignmentOf(row);
        if (!assigned)
            return {};
        // Only the three result columns have a reply to colour.
        const rdm::Reply* reply = column == PersonalityColumn ? &assigned->personalityReply
            : column == AddressResultColumn                   ? &assigned->addressReply
            : column == LabelColumn                           ? &assigned->labelReply
                                                              : nullptr;
        if (!reply)
            return {};
        if (reply->outcome == rdm::Outcome::Verified)
            return QBrush(kVerifiedText);
        return failed(reply->outcome) ? QBrush(kFailedText) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RigRdmModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kHeaders[ColumnCount] = {"Fixture", "Name", "Type", "Universe", "Address", "Channels",
        "UID", "Device", "Pairing", "Identify", "Personality", "Address result", "Device label"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

Qt::ItemFlags RigRdmModel::flags(const QModelIndex& index) const
{
    // Every index accepts drops, and only rows paired by order can be dragged, the same rule
    // canMove applies.
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    const rdm::FixturePair* pair = index.isValid() ? pairOf(index.row()) : nullptr;
    return pair && pair->by == rdm::PairedBy::Order ? flags | Qt::ItemIsDragEnabled : flags;
}

bool RigRdmModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
    const QModelIndex& destinationParent, int destinationChild)
{
    // Turns Qt's destination, counted before the move, back into the target row, so moving from 2
    // to 3 arrives here as 4.
    const int target = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (locked() || sourceParent.isValid() || destinationParent.isValid() || count != 1 || !canMove(sourceRow, target))
        return false;
    const std::string moved = pairOf(sourceRow)->device.uid;
    const std::string there = pairOf(target)->device.uid;
    // Takes the moved device out of the order and puts it back just after the target's device when
    // moving down, or just before it when moving up. Example: [A,B,C], A moved onto B's row: [B,C]
    // and then [B,A,C].
    order_.erase(std::find(order_.begin(), order_.end(), moved));
    auto at = std::find(order_.begin(), order_.end(), there);
    order_.insert(target > sourceRow ? at + 1 : at, moved);
    // The moved pairs no longer match the last assignment, so the assignment is dropped.
    assignment_ = {};
    repair();
    // The rows stay in place and only their devices change, so this is a whole-table dataChanged
    // and not a row move.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    return true;
}

}  // namespace window
