#pragma once

#include "rdm/rig_pairing.h"
#include "rig/fixture.h"
#include "window/rdm/rdm_request_dialog.h"
#include "window/rig/rig_rdm_model.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTableView;

namespace window {

struct RigRdmDialogEnvironment {
    BusFactory makeBus;
    // Asks where to save the report; empty gives Qt's file dialog.
    std::function<std::optional<std::filesystem::path>(QWidget* owner, const std::filesystem::path& proposed)>
        chooseReportPath = {};
    std::filesystem::path proposedReport = "rdm-report.csv";
    // After each Assign, with the pairs it was given: the rig stores their UIDs.
    std::function<void(const std::vector<rdm::FixturePair>& pairs)> storeUids = {};
    // Per fixture, its definition's maker and model, which its device may give
    // too (rdm::pairRig); empty: none.
    std::vector<std::string> definitionNames = {};
};

// "Address by RDM" for a rig: discovers every universe of the rig at once,
// shows each fixture with the device it is paired with, lets the person flash
// a fixture's device (Identify) and move a device among the fixtures of its
// type (drag, Up, Down), then gives every paired device its fixture's
// personality, address and name, shows what came of each, and saves the
// report. Every bus request runs on the worker; while one runs, the buttons
// that make requests or change the pairing are disabled. Closing the dialog
// turns off the identify mode of the devices it switched on.
class RigRdmDialog : public RdmRequestDialog {
public:
    RigRdmDialog(RigRdmDialogEnvironment environment, std::vector<rig::Fixture> fixtures, QWidget* parent = nullptr);

    void done(int result) override;

    QPushButton* discoverButton;
    QTableView* table;
    RigRdmModel* model;
    QPushButton* identifyButton;  // "Start flashing" or "Stop flashing", for the selected row's device
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* assignButton;
    QPushButton* saveReportButton;

    // Asks the question before Assign goes ahead where some fixtures have no
    // device; true goes ahead. A question box unless replaced.
    std::function<bool(QWidget* owner, const QString& question)> confirmAssign;

private:
    void buildControls();
    void updateControls() override;
    int selectedRow() const;
    void moveSelected(int by);

    void discoverClick();
    void identifyClick();
    void assignClick();
    void saveReportClick();

    void showFound(std::vector<rdm::UniverseDevices> found);
    void showAssignment(rdm::RigAssignment assignment, const std::vector<rdm::FixturePair>& pairs);

    RigRdmDialogEnvironment environment_;
    bool assigned_ = false;
};

}  // namespace window
