#pragma once

#include "rdm/bus.h"
#include "rdm/line_plan.h"
#include "sheet/sheet_params.h"
#include "window/rdm/row_move_model.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace window {

// The devices of "Address by RDM", one row each in line order, with what the
// plan gives them, whether they identify and what the last Assign did. Rows
// move with moveRows, which the view's own drag and drop and the Up and Down
// buttons use; a move clears the outcomes, since the plan addresses change.
class RdmDeviceModel : public RowMoveModel {
public:
    enum Column {
        UidColumn,
        ManufacturerColumn,
        ModelColumn,
        AddressColumn,      // the current start address, "-" for a device without one
        FootprintColumn,    // channels
        PersonalityColumn,  // "n of m", "-" when unknown
        IdentifyColumn,     // "On" while the device identifies
        PlanColumn,         // the address the plan gives the row, "-" for a device without channels
        OutcomeColumn,      // of the last Assign: "Verified", "Refused: <reason>", "No answer", ...
        CheckColumn,        // the plan's warnings for the row
        ColumnCount,
    };

    // plan: start (S), channels per device (L) and number of labels (N).
    explicit RdmDeviceModel(const sheet::SheetParams& plan, QObject* parent = nullptr);

    // A fresh list, with no outcomes. Devices that identify stay marked.
    void setDevices(const std::vector<rdm::Device>& devices);
    // The devices in line order.
    std::vector<rdm::Device> devices() const;
    // The device on row (0 .. rowCount() - 1).
    const rdm::Device& device(int row) const { return rows_.at(static_cast<std::size_t>(row)).device; }
    // How many rows have a warning in the Check column.
    int warnedRows() const;

    // Marks the device as identifying on universe, or no longer.
    void setIdentifying(const std::string& uid, unsigned universe, bool on);
    bool identifying(const std::string& uid) const;
    // The devices marked identifying, UID to universe; the marks are cleared.
    std::map<std::string, unsigned> takeIdentifying();

    // Shows each result on its device's row; a verified address becomes the
    // device's start address.
    void showResults(const std::vector<rdm::AssignResult>& results);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // One row at a time; destinationChild counts rows before the move, as
    // QAbstractItemModel::beginMoveRows does.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
        int destinationChild) override;

private:
    struct Row {
        rdm::Device device;
        std::optional<rdm::AssignResult> result;
    };

    QVariant display(const Row& row, const rdm::PlanRow& plan, int column) const;
    void replan();

    sheet::SheetParams plan_;
    std::vector<Row> rows_;
    std::vector<rdm::PlanRow> planRows_;           // one per row, kept with rows_
    std::map<std::string, unsigned> identifying_;  // UID to universe
};

}  // namespace window
