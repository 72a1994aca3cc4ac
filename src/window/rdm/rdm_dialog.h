#pragma once

#include "rdm/bus.h"
#include "sheet/sheet_params.h"
#include "window/rdm/rdm_device_model.h"
#include "window/rdm/rdm_request_dialog.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace window {

struct RdmDialogEnvironment {
    BusFactory makeBus;
    // Asks the person a yes/no question; empty gives a message box.
    std::function<bool(QWidget* owner, const QString& question)> confirm = {};
};

// "Address by RDM": lists the universes of the daemon, discovers the RDM
// devices on one of them, lets the person flash a device (Identify) and put
// the rows in the order the devices hang on the line (drag, Up, Down), then
// gives each device with channels, in that order, its address from the
// sheet's plan and shows what came of it on its row.
//
// Every bus request runs on the worker; while one runs, the buttons that make
// requests or change the order are disabled and the status line says what is
// being done. A failure of a whole request (no daemon, discovery failed) ends
// up in the status line as one line; a failure for one device ends up on its
// row. Closing the dialog turns off the identify mode of the devices it
// switched on.
class RdmDialog : public RdmRequestDialog {
public:
    using Column = RdmDeviceModel::Column;

    // plan: start is the first address (S), length the channels per device (L),
    // count the number of labels (N); the other members are not used.
    // Starts listing the daemon's universes at once.
    RdmDialog(RdmDialogEnvironment environment, const sheet::SheetParams& plan, QWidget* parent = nullptr);

    // Closes the dialog, first asking the worker to switch identify off on
    // every device this dialog switched on (failures there are ignored).
    void done(int result) override;

    // The controls, for the tests to drive the dialog as a person does.
    QComboBox* universeBox;
    QPushButton* refreshButton;
    QPushButton* discoverButton;
    QTableView* deviceTable;  // one row per device, in line order
    RdmDeviceModel* devices;
    QPushButton* identifyButton;  // "Start flashing" or "Stop flashing", for the selected device
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* assignButton;
    QLabel* planLine;

private:
    void buildControls();
    void updateControls() override;
    int selectedRow() const;
    void selectRow(int row);
    void moveSelected(int by);

    void refreshClick();
    void discoverClick();
    void identifyClick();
    void assignClick();

    void showUniverses(const std::vector<unsigned>& universes);
    void showDevices(unsigned universe, const std::vector<rdm::Device>& found);
    void setIdentify(unsigned universe, const std::string& uid, bool on);
    void showResults(const std::vector<rdm::AssignResult>& results);

    RdmDialogEnvironment environment_;
    sheet::SheetParams plan_;
    unsigned rowsUniverse_ = 0;  // the universe the rows were discovered on
};

}  // namespace window
