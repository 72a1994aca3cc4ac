/*
 * Builds the RDM addressing dialog on top of RdmRequestDialog and RdmDeviceModel. It offers a
 * universe picker, a device table whose rows the person reorders, and buttons for identify, moving
 * and assigning. Each click handler copies what it needs into a Work closure and hands it to
 * request(). That closure runs on the worker with a bus of its own and returns an Apply closure.
 * The Apply closure runs back on the dialog's thread and calls one of the show or set methods to
 * update the model and the status line. The model holds the rows, their order, the identify state
 * and the results, so updateControls reads them from there and reads the busy state from busy().
 */
#include "window/rdm/rdm_dialog.h"

#include "platform/byte_text.h"
#include "rdm/line_plan.h"
#include "rdm/texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace window {

namespace {

constexpr const char* kTitle = "Address by RDM";
constexpr QSize kInitialSize{940, 420};

// Turns rdm::counted's byte text into a QString, so the plan line, status lines and question share
// its wording.
QString counted(std::size_t n, const char* one, const char* many)
{
    return platform::textFromBytes(rdm::counted(n, one, many));
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Default for environment_.confirm: true only when the person answers Yes; No, or closing the box,
// gives false.
bool askWithMessageBox(QWidget* owner, const QString& question)
{
    return QMessageBox::question(owner, QString::fromUtf8(kTitle), question) == QMessageBox::Yes;
}

}  // namespace

// The base class is built before environment_ takes the rest by move, so makeBus is copied out of
// environment for the worker before the move empties it.
RdmDialog::RdmDialog(RdmDialogEnvironment environment, const sheet::SheetParams& plan, QWidget* parent)
    : RdmRequestDialog(environment.makeBus, parent), environment_(std::move(environment)), plan_(plan)
{
    // Filling an empty confirm here lets assignClick call it without checking.
    if (!environment_.confirm)
        environment_.confirm = askWithMessageBox;
    buildControls();
    // Starts listing universes at once; the dialog stays busy, with its request buttons off, until
    // that request ends.
    refreshClick();
}

void RdmDialog::buildControls()
{
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(kInitialSize);

    universeBox = new QComboBox(this);
    universeBox->setMinimumContentsLength(6);
    refreshButton = new QPushButton(QStringLiteral("Refresh"), this);
    refreshButton->setToolTip(QStringLiteral("List the daemon's universes again"));
    discoverButton = new QPushButton(QStringLiteral("Discover"), this);
    discoverButton->setDefault(true);
    planLine = new QLabel(QStringLiteral("Plan: from %1, %2 per device, %3")
                              .arg(plan_.start)
                              .arg(counted(static_cast<std::size_t>(plan_.length), "channel", "channels"),
                                  counted(static_cast<std::size_t>(plan_.count), "label", "labels")),
        this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Universe"), this));
    top->addWidget(universeBox);
    top->addWidget(refreshButton);
    top->addWidget(discoverButton);
    top->addStretch();
    top->addWidget(planLine);

    // setModel comes before setUpRowMoveTable, because setBusy later casts the table's model to
    // RowMoveModel to lock it.
    devices = new RdmDeviceModel(plan_, this);
    deviceTable = new QTableView(this);
    deviceTable->setModel(devices);
    setUpRowMoveTable(deviceTable);
    deviceTable->setToolTip(QStringLiteral("Drag a row, or use Up and Down, to put the devices in line order"));

    identifyButton = new QPushButton(QStringLiteral("Start flashing"), this);
    identifyButton->setToolTip(QStringLiteral("Switch the selected device's identify mode on or off"));
    upButton = new QPushButton(QStringLiteral("Up"), this);
    downButton = new QPushButton(QStringLiteral("Down"), this);
    assignButton = new QPushButton(QStringLiteral("Assign"), this);
    assignButton->setToolTip(QStringLiteral("Give the devices, in this order, the plan's addresses"));

    auto* side = new QVBoxLayout;
    side->addWidget(identifyButton);
    side->addWidget(upButton);
    side->addWidget(downButton);
    side->addStretch();
    side->addWidget(assignButton);

    layOut(top, deviceTable, side);

    // Each handler goes through onClick, so an exception it throws ends in platform::guarded
    // instead of leaving the slot.
    onClick(refreshButton, [this] { refreshClick(); });
    onClick(discoverButton, [this] { discoverClick(); });
    onClick(identifyButton, [this] { identifyClick(); });
    // moveSelected takes an offset: -1 moves the selected row up, +1 moves it down.
    onClick(upButton, [this] { moveSelected(-1); });
    onClick(downButton, [this] { moveSelected(+1); });
    onClick(assignButton, [this] { assignClick(); });
    // Selection changes switch Identify, Up and Down on or off and relabel Identify.
    connect(deviceTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateControls(); });
    // A row moved by the view's drag and drop stays selected where it lands.
    connect(devices, &QAbstractItemModel::rowsMoved, this, [this] { updateControls(); });
    // Refreshes the buttons whenever the model reports changed cells.
    connect(devices, &QAbstractItemModel::dataChanged, this, [this] { updateControls(); });
    // Sets the first state: nothing is busy yet, there are no universes and no rows, so only the
    // universe box and Refresh are enabled.
    updateControls();
}

// Every control that starts a request or moves rows is off while busy(); beyond that, each needs
// its own state. For example, with 3 rows and row 2 selected, Up is on and Down is off, because 2
// + 1 is not below 3.
void RdmDialog::updateControls()
{
    const int selected = selectedRow();
    const int rowCount = devices->rowCount();
    universeBox->setEnabled(!busy());
    refreshButton->setEnabled(!busy());
    discoverButton->setEnabled(!busy() && universeBox->count() > 0);
    identifyButton->setEnabled(!busy() && selected >= 0);
    // The && keeps device() from being asked for row -1 when nothing is selected.
    const bool stops = selected >= 0 && devices->identifying(devices->device(selected).uid);
    identifyButton->setText(stops ? QStringLiteral("Stop flashing") : QStringLiteral("Start flashing"));
    upButton->setEnabled(!busy() && selected > 0);
    downButton->setEnabled(!busy() && selected >= 0 && selected + 1 < rowCount);
    assignButton->setEnabled(!busy() && rowCount > 0);
}

int RdmDialog::selectedRow() const
{
    // setUpRowMoveTable allows one whole row at a time, so the first selected row is the only one;
    // -1 means none.
    const QModelIndexList rows = deviceTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void RdmDialog::selectRow(int row)
{
    // Out-of-range rows are ignored, such as row 0 of an empty table after a discovery that found
    // nothing.
    if (row >= 0 && row < devices->rowCount())
        deviceTable->selectRow(row);
}

// Moves the selected row by one and keeps it selected. Row 2 down gives to 3 and destination 4;
// row 2 up gives to 1 and destination 1. If moveRows returns false, the selection stays where it
// was.
void RdmDialog::moveSelected(int by)
{
    const int from = selectedRow();
    const int to = from + by;
    // Refuses when nothing is selected or the target leaves the table: row 0 up gives -1, and the
    // last row down gives rowCount().
    if (from < 0 || to < 0 || to >= devices->rowCount())
        return;
    // moveRows counts the destination before the move: one further down.
    if (devices->moveRows({}, from, 1, {}, by > 0 ? to + 1 : to))
        selectRow(to);
}

// The Work closure only calls bus.universes() on the worker and carries the list by value into
// Apply, which shows it on the dialog's thread.
void RdmDialog::refreshClick()
{
    request(QStringLiteral("Listing the universes of the OLA daemon…"), [this](rdm::Bus& bus) -> RdmWorker::Apply {
        return [this, universes = bus.universes()] { showUniverses(universes); };
    });
}

void RdmDialog::discoverClick()
{
    // With no universe listed there is nothing to discover on.
    if (universeBox->currentIndex() < 0)
        return;
    // Read now, on the dialog's thread, and copied into both closures, so the worker never reads
    // the combo box.
    const unsigned universe = universeBox->currentData().toUInt();
    request(QStringLiteral("Discovering the RDM devices on universe %1…").arg(universe),
        [this, universe](rdm::Bus& bus) -> RdmWorker::Apply {
            return [this, universe, found = bus.discover(universe)] { showDevices(universe, found); };
        });
}

void RdmDialog::identifyClick()
{
    const int selected = selectedRow();
    if (selected < 0)
        return;
    // Copied, so the closures hold no reference into the model.
    const std::string uid = devices->device(selected).uid;
    // Toggles the device: one the model marks as identifying is switched off, any other is
    // switched on.
    const bool on = !devices->identifying(uid);
    // Uses the universe the rows were discovered on, not the combo box, which may have changed
    // since Discover.
    const unsigned universe = rowsUniverse_;
    request(QStringLiteral("Switching identify %1 for %2…").arg(onOff(on), platform::textFromBytes(uid)),
        [this, universe, uid, on](rdm::Bus& bus) -> RdmWorker::Apply {
            bus.identify(universe, uid, on);
            // The model's identify state changes only after bus.identify returns; a throw skips
            // Apply, and the failure lands in the status line instead.
            return [this, universe, uid, on] { setIdentify(universe, uid, on); };
        });
}

void RdmDialog::assignClick()
{
    const std::vector<rdm::Device> ordered = devices->devices();
    if (ordered.empty())
        return;
    // Any warned row needs the person's yes before anything reaches the bus. With 2 warned rows
    // the question opens "2 devices have warnings"; No only sets the status line.
    const int warned = devices->warnedRows();
    if (warned > 0
        && !environment_.confirm(this,
            counted(static_cast<std::size_t>(warned), "device has", "devices have")
                + QStringLiteral(" warnings (see the Check column). Assign the plan's addresses anyway?"))) {
        statusLine->setText(QStringLiteral("Nothing assigned"));
        return;
    }
    // The status text counts only the devices for which rdm::takesSlot holds, while assignPlan
    // still gets every row. For example, 5 rows with one failing takesSlot reads "4 addresses".
    const auto assigned = static_cast<std::size_t>(std::count_if(ordered.begin(), ordered.end(), rdm::takesSlot));
    const unsigned universe = rowsUniverse_;
    request(QStringLiteral("Assigning %1 on universe %2…").arg(counted(assigned, "address", "addresses")).arg(universe),
        [this, universe, ordered, plan = plan_](rdm::Bus& bus) -> RdmWorker::Apply {
            return [this, results = rdm::assignPlan(bus, universe, ordered, plan)] { showResults(results); };
        });
}

// Keeps the previous universe when it is still listed: with 3 chosen and a new list of 1, 3, 5, it
// stays on 3. Otherwise the first entry is chosen, and an empty list leaves nothing chosen.
void RdmDialog::showUniverses(const std::vector<unsigned>& universes)
{
    // Read before clear(), which drops the current entry.
    const QVariant previous = universeBox->currentData();
    universeBox->clear();
    for (const unsigned universe : universes)
        universeBox->addItem(QString::number(universe), universe);
    const int keep = universeBox->findData(previous);
    universeBox->setCurrentIndex(keep >= 0 ? keep : 0);
    statusLine->setText(universes.empty()
            ? QStringLiteral("The OLA daemon has no universes: patch a port to one, with ola_patch")
            : QStringLiteral("Pick a universe and press Discover"));
    updateControls();
}

// Replaces every row, records their universe for later identify and assign requests, and selects
// the first row.
void RdmDialog::showDevices(unsigned universe, const std::vector<rdm::Device>& found)
{
    devices->setDevices(found);
    rowsUniverse_ = universe;
    selectRow(0);
    // Called here as well, because selectRow does nothing when no device was found, so no
    // selection signal would refresh the buttons.
    updateControls();
    statusLine->setText(found.empty()
            ? QStringLiteral("No RDM device answered on universe %1").arg(universe)
            : QStringLiteral("%1 found on universe %2").arg(counted(found.size(), "device", "devices")).arg(universe));
}

// The model records the UID with the universe it flashes on; done later takes these to switch them
// off.
void RdmDialog::setIdentify(unsigned universe, const std::string& uid, bool on)
{
    devices->setIdentifying(uid, universe, on);
    statusLine->setText(QStringLiteral("Identify %1 for %2").arg(onOff(on), platform::textFromBytes(uid)));
}

// The model puts each result on its row; the status line gets rdm::verifiedText's summary of them.
void RdmDialog::showResults(const std::vector<rdm::AssignResult>& results)
{
    devices->showResults(results);
    statusLine->setText(platform::textFromBytes(rdm::verifiedText(results)));
}

// Close reaches done through reject, as does any other way of closing, so every device the model
// still marks as identifying is handed to closeSwitchingOff here.
void RdmDialog::done(int result)
{
    closeSwitchingOff(result, devices->takeIdentifying());
}

}  // namespace window
