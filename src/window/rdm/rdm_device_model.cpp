/*
 * Serves the "Address by RDM" device table to Qt views, one row per device in line order, each
 * carrying the device and the outcome of the last Assign. A second vector, planRows_, holds
 * rdm::planLine's result for the current order and is recomputed whenever the list or the order
 * changes, so its index always matches rows_. Identify marks live apart from the rows, keyed by
 * UID, so they survive a fresh device list. Every change to marks, results or order repaints the
 * whole table through one dataChanged.
 */
#include "window/rdm/rdm_device_model.h"

#include "platform/byte_text.h"
#include "rdm/texts.h"
#include "window/rdm/rdm_colours.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace window {

namespace {

// The dragged row's number, for drops within the same view.
constexpr const char* kRowMimeType = "application/x-tessarund-rdm-row";

// Marks the Check cell of a row with warnings; data gives it precedence over the identify
// highlight for that cell.
const QColor kWarningBackground(255, 236, 179);

}  // namespace

RdmDeviceModel::RdmDeviceModel(const sheet::SheetParams& plan, QObject* parent)
    : RowMoveModel(QString::fromUtf8(kRowMimeType), parent), plan_(plan)
{
}

void RdmDeviceModel::setDevices(const std::vector<rdm::Device>& devices)
{
    // The plan is rebuilt inside the reset so views never see rows_ and planRows_ at different
    // lengths; identifying_ is kept, so marks carry over to devices with the same UID.
    beginResetModel();
    rows_.clear();
    for (const rdm::Device& device : devices)
        rows_.push_back({device, std::nullopt});
    planRows_ = rdm::planLine(devices, plan_);
    endResetModel();
}

std::vector<rdm::Device> RdmDeviceModel::devices() const
{
    std::vector<rdm::Device> devices;
    for (const Row& row : rows_)
        devices.push_back(row.device);
    return devices;
}

int RdmDeviceModel::warnedRows() const
{
    return static_cast<int>(std::count_if(
        planRows_.begin(), planRows_.end(), [](const rdm::PlanRow& row) { return !row.warnings.empty(); }));
}

void RdmDeviceModel::setIdentifying(const std::string& uid, unsigned universe, bool on)
{
    if (on)
        identifying_[uid] = universe;
    else
        identifying_.erase(uid);
    // With no rows the range would end at row -1, so nothing is emitted.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

bool RdmDeviceModel::identifying(const std::string& uid) const
{
    return identifying_.count(uid) > 0;
}

std::map<std::string, unsigned> RdmDeviceModel::takeIdentifying()
{
    // identifying_ is left empty, and the cells repaint without their "On".
    std::map<std::string, unsigned> taken = std::exchange(identifying_, {});
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    return taken;
}

void RdmDeviceModel::showResults(const std::vector<rdm::AssignResult>& results)
{
    for (const rdm::AssignResult& result : results) {
        // Rows are matched by UID and the first match takes the result; a result for a UID not in
        // the list is dropped.
        const auto row
            = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.device.uid == result.uid; });
        if (row == rows_.end())
            continue;
        row->result = result;
        // Any other outcome leaves the Address column showing the device's previous address.
        if (result.outcome == rdm::Outcome::Verified)
            row->device.startAddress = result.address;
    }
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int RdmDeviceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RdmDeviceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RdmDeviceModel::display(const Row& row, const rdm::PlanRow& plan, int column) const
{
    const rdm::Device& device = row.device;
    switch (column) {
    case UidColumn:
        return platform::textFromBytes(device.uid);
    case ManufacturerColumn:
        return platform::textFromBytes(rdm::orNone(device.manufacturer));
    case ModelColumn:
        return platform::textFromBytes(rdm::orNone(device.model));
    case AddressColumn:
        return platform::textFromBytes(rdm::startAddressText(device));
    case FootprintColumn:
        return QString::number(device.footprint);
    case PersonalityColumn:
        return platform::textFromBytes(rdm::personalityText(device));
    case IdentifyColumn:
        return identifying(device.uid) ? QStringLiteral("On") : QString();
    case PlanColumn:
        // A row without a slot in the plan shows the none text instead of an address.
        return plan.slot ? QString::number(plan.address) : platform::textFromBytes(std::string(rdm::kNone));
    case OutcomeColumn:
        return row.result ? platform::textFromBytes(rdm::outcomeText(*row.result)) : QString();
    case CheckColumn:
        return platform::textFromBytes(rdm::warningsText(device, plan, plan_));
    default:
        return {};
    }
}

QVariant RdmDeviceModel::data(const QModelIndex& index, int role) const
{
    // planRows_ is indexed with the same r, which relies on it being kept the same length as
    // rows_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    const Row& row = rows_[r];
    const rdm::PlanRow& plan = planRows_[r];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return display(row, plan, column);
    case Qt::TextAlignmentRole:
        if (column == AddressColumn || column == FootprintColumn || column == PlanColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // Only the Check cell takes the warning colour; the other cells of an identifying row
        // still get the identify colour.
        if (column == CheckColumn && !plan.warnings.empty())
            return QBrush(kWarningBackground);
        if (identifying(row.device.uid))
            return QBrush(kIdentifyBackground);
        return {};
    case Qt::ForegroundRole:
        // NoDmxAddress keeps the view's default text colour; other outcomes are green when they
        // succeeded, red otherwise.
        if (column == OutcomeColumn && row.result && row.result->outcome != rdm::Outcome::NoDmxAddress)
            return QBrush(rdm::succeeded(*row.result) ? kVerifiedText : kFailedText);
        return {};
    case Qt::ToolTipRole:
        // The full reason, such as which daemon was lost, stays one hover away.
        if (column == OutcomeColumn && row.result && !rdm::succeeded(*row.result))
            return platform::textFromBytes(row.result->detail);
        return {};
    default:
        return {};
    }
}

QVariant RdmDeviceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order must follow the Column enum, since section indexes it directly.
    static const char* const kHeaders[ColumnCount] = {
        "UID", "Manufacturer", "Model", "Address", "Footprint", "Personality", "Identify", "Plan", "Outcome", "Check"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

Qt::ItemFlags RdmDeviceModel::flags(const QModelIndex& index) const
{
    // A drop lands between rows (on the invalid index) or on a row, which takes its place.
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    // Only real rows can be dragged, while drops are also accepted on the invalid root index
    // between rows.
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

bool RdmDeviceModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
    const QModelIndex& destinationParent, int destinationChild)
{
    const int rows = rowCount();
    // A destination equal to sourceRow or sourceRow + 1 would leave the row where it is, so it is
    // refused, as beginMoveRows would also refuse it.
    if (locked() || sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0
        || sourceRow >= rows || destinationChild < 0 || destinationChild > rows || destinationChild == sourceRow
        || destinationChild == sourceRow + 1)
        return false;
    if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild))
        return false;
    // destinationChild counts rows before the erase. Example: with 5 rows, moving row 1 to
    // destinationChild 4 erases row 1, the old row 4 slides to index 3, so the row is inserted at
    // 3; moving row 3 to 0 inserts at 0.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    Row moved = std::move(rows_[static_cast<std::size_t>(sourceRow)]);
    rows_.erase(rows_.begin() + sourceRow);
    rows_.insert(rows_.begin() + to, std::move(moved));
    // Every outcome is cleared because the new order changes the plan's addresses.
    for (Row& row : rows_)
        row.result.reset();
    planRows_ = rdm::planLine(devices(), plan_);
    endMoveRows();
    // The row count is unchanged, so rows still bounds the range; all cells repaint since the Plan
    // and Check columns can change on every row.
    emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
    return true;
}

}  // namespace window
