#pragma once

#include "rdm/bus.h"
#include "sheet/sheet_params.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace window {

// Makes a connection to the daemon for one request. It runs on a worker
// thread, once per request, and may throw rdm::Error (the daemon cannot be
// reached), whose text the dialog shows as it is.
using BusFactory = std::function<std::unique_ptr<rdm::Bus>()>;

struct RdmDialogEnvironment {
    BusFactory makeBus;
    // Asks the person a yes/no question; empty gives a message box.
    std::function<bool(QWidget* owner, const QString& question)> confirm = {};
};

// "Address by RDM": lists the universes of the daemon, discovers the RDM
// devices on one of them, lets the person flash a device (Identify) and put
// the rows in the order the devices hang on the line (drag, Up, Down), then
// gives each device in that order its address from the plan (start + i x
// channels) and shows what came of it on its row.
//
// Every bus request runs on a worker thread with a bus of its own; while one
// runs, the buttons that make requests or change the order are disabled and
// the status line says what is being done. A failure of a whole request (no
// daemon, discovery failed) ends up in the status line as one line; a failure
// for one device ends up on its row. Closing the dialog turns off the identify
// mode of the devices it switched on.
class RdmDialog : public QDialog {
public:
    enum Column {
        UidColumn,
        ManufacturerColumn,
        ModelColumn,
        AddressColumn,      // the current start address, "-" for a device without one
        FootprintColumn,    // channels
        PersonalityColumn,  // "n of m", "-" when unknown
        IdentifyColumn,     // "On" while the device identifies
        PlanColumn,         // the address the plan gives the row
        OutcomeColumn,      // of the last Assign: "Verified", "Refused: <reason>", "No answer", "Mismatch: ..."
        CheckColumn,        // the plan's warnings for the row
        ColumnCount,
    };

    // plan: start is the first address (S), length the channels per device (L),
    // count the number of labels (N); the other members are not used.
    // Starts listing the daemon's universes at once.
    RdmDialog(RdmDialogEnvironment environment, const sheet::SheetParams& plan, QWidget* parent = nullptr);

    // True while a bus request runs.
    bool busy() const { return busy_; }

    // Closes the dialog, first asking a worker to switch identify off on every
    // device this dialog switched on (failures there are ignored).
    void done(int result) override;

    // The controls, for the tests to drive the dialog as a person does.
    QComboBox* universeBox;
    QPushButton* refreshButton;
    QPushButton* discoverButton;
    QTableWidget* deviceTable;  // one row per device, in line order
    QPushButton* identifyButton;
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* assignButton;
    QPushButton* closeButton;
    QLabel* planLine;
    QLabel* statusLine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        rdm::Device device;
        std::optional<rdm::AssignResult> result;  // from the last Assign in this order
    };
    // What a request hands back to the GUI thread: applied there on success.
    using Apply = std::function<void()>;
    using Work = std::function<Apply(rdm::Bus&)>;

    void buildControls();
    void request(const QString& doing, Work work);
    void setBusy(bool busy);
    void updateControls();
    void showRows();
    std::vector<rdm::Device> orderedDevices() const;
    int selectedRow() const;
    void selectRow(int row);
    void moveRow(int from, int to);
    bool confirmWarnings(int warnedRows);

    void refreshClick();
    void discoverClick();
    void identifyClick();
    void upClick();
    void downClick();
    void assignClick();

    void showUniverses(const std::vector<unsigned>& universes);
    void showDevices(unsigned universe, const std::vector<rdm::Device>& devices);
    void setIdentify(unsigned universe, const std::string& uid, bool on);
    void showResults(const std::vector<rdm::AssignResult>& results);

    RdmDialogEnvironment environment_;
    sheet::SheetParams plan_;
    std::vector<Row> rows_;
    unsigned rowsUniverse_ = 0;                    // the universe rows_ were discovered on
    std::map<std::string, unsigned> identifying_;  // UID to universe, for the devices switched on here
    bool busy_ = false;
    int dragRow_ = -1;  // the row being dragged, -1 when none
};

}  // namespace window
