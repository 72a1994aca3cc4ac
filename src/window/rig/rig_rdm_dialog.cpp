/*
 * Runs the rig's "Address by RDM" dialog: a table over a RigRdmModel with side buttons, where
 * Discover, Identify and Assign each hand request() a job that takes the rdm::Bus and returns an
 * RdmWorker::Apply closure, and that closure then updates the model and the status line. The
 * constructor builds the controls and starts a discovery at once. Up, Down and drags change only
 * the model's device order. updateControls recomputes every button's enabled state from busy(),
 * the selection and the model after each selection or model change. Save report is offered only
 * after an Assign, and closing hands the devices still flashing to closeSwitchingOff.
 */
#include "window/rig/rig_rdm_dialog.h"

#include "platform/byte_text.h"
#include "platform/file_dialog.h"

#include "rdm/rig_report.h"
#include "rdm/texts.h"

#include <QFileDialog>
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

constexpr QSize kInitialSize{1360, 480};
// The reasons a fixture is not paired run long; the whole text is its tool tip.
constexpr int kPairingWidth = 200;
// Devices and results wrap within their columns, so that a long model name
// or refusal does not push the columns after it out of sight; the whole text
// is the cell's tool tip.
constexpr int kResultWidth = 150;
// A UID column fits a UID, devices found or not.
const QString kWidestUid = QStringLiteral("MMMM:DDDDDDDD");

// Builds the phrase with rdm::counted and turns its bytes into a QString, for the status texts and
// the Assign question.
QString counted(std::size_t n, const char* one, const char* many)
{
    return platform::textFromBytes(rdm::counted(n, one, many));
}

// Default for chooseReportPath when the environment leaves it empty: a CSV save dialog that starts
// from the proposed path and gives nullopt when cancelled.
std::optional<std::filesystem::path> askReportPath(QWidget* owner, const std::filesystem::path& proposed)
{
    return platform::chooseFile(owner, {"Save report", "CSV *.csv (*.csv)", true}, proposed);
}

// The nearest row from row in the direction of by that row's device may move to; -1 when none.
int moveTarget(const RigRdmModel& model, int row, int by)
{
    // Skips rows the device cannot move to and keeps stepping. Example: from row 3 with by = +1 it
    // tries rows 4, 5 and so on until canMove holds, and returns -1 at the table's end. No
    // selection (row -1) gives -1 at once.
    for (int target = row + by; row >= 0 && target >= 0 && target < model.rowCount(); target += by)
        if (model.canMove(row, target))
            return target;
    return -1;
}

}  // namespace

// The base is built before the members, so environment.makeBus is read before environment_ takes
// the environment by move. model is declared before environment_, so it is built first.
RigRdmDialog::RigRdmDialog(RigRdmDialogEnvironment environment, std::vector<rig::Fixture> fixtures, QWidget* parent)
    : RdmRequestDialog(environment.makeBus, parent),
      model(new RigRdmModel(std::move(fixtures), this)),
      environment_(std::move(environment))
{
    // Gives the model each fixture's definition name, which pairing may compare with a device's.
    model->setDefinitionNames(environment_.definitionNames);
    if (!environment_.chooseReportPath)
        environment_.chooseReportPath = askReportPath;
    // A public member, so code that owns the dialog can replace the question box; assignClick
    // calls it only when some fixtures have no device.
    confirmAssign = [](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, QStringLiteral("Assign"), question) == QMessageBox::Yes;
    };
    // The controls must exist before discoverClick, because the request and updateControls use the
    // buttons and the status line.
    buildControls();
    discoverClick();
}

void RigRdmDialog::buildControls()
{
    setWindowTitle(QStringLiteral("Address by RDM"));
    resize(kInitialSize);

    discoverButton = new QPushButton(QStringLiteral("Discover"), this);
    discoverButton->setToolTip(QStringLiteral("Discover the RDM devices on every universe of the rig again"));
    auto* top = new QHBoxLayout;
    top->addWidget(discoverButton);
    top->addStretch();

    table = new QTableView(this);
    table->setModel(model);
    setUpRowMoveTable(table);
    table->horizontalHeader()->setSectionResizeMode(RigRdmModel::PairingColumn, QHeaderView::Interactive);
    table->setColumnWidth(RigRdmModel::PairingColumn, kPairingWidth);
    for (const int column :
        {RigRdmModel::ModelColumn, RigRdmModel::PersonalityColumn, RigRdmModel::AddressResultColumn}) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
        table->setColumnWidth(column, kResultWidth);
    }
    table->horizontalHeader()->setSectionResizeMode(RigRdmModel::UidColumn, QHeaderView::Interactive);
    // Sizes the UID column to a sample of the widest UID text plus 16 pixels, so the column has
    // the same width before and after discovery.
    table->setColumnWidth(RigRdmModel::UidColumn, table->fontMetrics().horizontalAdvance(kWidestUid) + 16);
    // Lets the rows grow with the wrapped Device, Personality and result texts.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setToolTip(QStringLiteral(
        "Drag a row, or use Up and Down, to give the fixture the device of another fixture of its type"));

    identifyButton = new QPushButton(QStringLiteral("Start flashing"), this);
    identifyButton->setToolTip(QStringLiteral("Switch the identify mode of the selected row's device on or off"));
    upButton = new QPushButton(QStringLiteral("Up"), this);
    downButton = new QPushButton(QStringLiteral("Down"), this);
    assignButton = new QPushButton(QStringLiteral("Assign"), this);
    assignButton->setToolTip(
        QStringLiteral("Give every paired device its fixture's personality, address and name, each read back"));
    saveReportButton = new QPushButton(QStringLiteral("Save report…"), this);

    auto* side = new QVBoxLayout;
    side->addWidget(identifyButton);
    side->addWidget(upButton);
    side->addWidget(downButton);
    side->addStretch();
    side->addWidget(assignButton);
    side->addWidget(saveReportButton);

    // statusLine comes from the base dialog; wrapping keeps a long failure text inside the window.
    statusLine->setWordWrap(true);
    layOut(top, table, side);

    onClick(discoverButton, [this] { discoverClick(); });
    onClick(identifyButton, [this] { identifyClick(); });
    onClick(upButton, [this] { moveSelected(-1); });
    onClick(downButton, [this] { moveSelected(+1); });
    onClick(assignButton, [this] { assignClick(); });
    onClick(saveReportButton, [this] { saveReportClick(); });
    // All three signals lead to updateControls, so a new selection, a moved device, a changed
    // identify state or a new discovery each re-enable the buttons.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateControls(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { updateControls(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateControls(); });
}

void RigRdmDialog::updateControls()
{
    // With no selection this is -1. deviceOf(-1) then gives nullopt and moveTarget gives -1, so
    // Identify, Up and Down are disabled.
    const int selected = selectedRow();
    const auto device = model->deviceOf(selected);
    discoverButton->setEnabled(!busy());
    identifyButton->setEnabled(!busy() && device.has_value());
    // The button's text follows whether the selected row's device is flashing, so one click starts
    // flashing and the next stops it.
    const bool stops = device && model->identifying(device->second.uid);
    identifyButton->setText(stops ? QStringLiteral("Stop flashing") : QStringLiteral("Start flashing"));
    upButton->setEnabled(!busy() && moveTarget(*model, selected, -1) >= 0);
    downButton->setEnabled(!busy() && moveTarget(*model, selected, +1) >= 0);
    // Assign needs at least one paired fixture, and Save report needs an Assign since the last
    // discovery.
    assignButton->setEnabled(!busy() && !model->pairing().pairs.empty());
    saveReportButton->setEnabled(!busy() && assigned_);
}

int RigRdmDialog::selectedRow() const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // The table selects whole rows, and only the first selected row is used.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void RigRdmDialog::moveSelected(int by)
{
    const int from = selectedRow();
    // Example: from row 2 with by = +1 and row 3 as target, moveRows gets 4, and the model takes 1
    // off to get back to 3. Moving up passes the target unchanged.
    const int to = moveTarget(*model, from, by);
    // moveRows counts the destination before the move: one further down.
    if (to >= 0 && model->moveRows({}, from, 1, {}, by > 0 ? to + 1 : to))
        table->selectRow(to);
}

void RigRdmDialog::discoverClick()
{
    // Example: universes 1 and 2 make the text "Discovering the RDM devices on universes 1, 2…".
    const std::vector<unsigned> universes = rdm::rigUniverses(model->fixtures());
    QStringList names;
    for (const unsigned universe : universes)
        names << QString::number(universe);
    request(QStringLiteral("Discovering the RDM devices on %1 %2…")
                .arg(universes.size() == 1 ? QStringLiteral("universe") : QStringLiteral("universes"),
                    names.join(QStringLiteral(", "))),
        [this, fixtures = model->fixtures()](rdm::Bus& bus) -> RdmWorker::Apply {
            // The discovery result is moved into the Apply closure, and mutable lets the closure
            // move it on into showFound.
            return [this, found = rdm::discoverRig(bus, fixtures)]() mutable { showFound(std::move(found)); };
        });
}

void RigRdmDialog::identifyClick()
{
    // A device row that pairs with no fixture can also be flashed, since deviceOf covers those
    // rows too.
    const auto device = model->deviceOf(selectedRow());
    if (!device)
        return;
    const auto [universe, found] = *device;
    const std::string uid = found.uid;
    // Flips the current state: a device already flashing is switched off.
    const bool on = !model->identifying(uid);
    request(QStringLiteral("Switching identify %1 for %2…").arg(on ? "on" : "off", platform::textFromBytes(uid)),
        [this, universe, uid, on](rdm::Bus& bus) -> RdmWorker::Apply {
            // The model records the new state only in the Apply, after bus.identify has returned.
            bus.identify(universe, uid, on);
            return [this, universe, uid, on] {
                // The universe is kept with the UID so that takeIdentifying can hand both to
                // closeSwitchingOff when the dialog closes.
                model->setIdentifying(uid, universe, on);
                statusLine->setText(QStringLiteral("Identify %1 for %2").arg(on ? "on" : "off", platform::textFromBytes(uid)));
            };
        });
}

void RigRdmDialog::assignClick()
{
    // A copy, so the job and showAssignment get the pairs as they were at the click, even if the
    // model changes later.
    const std::vector<rdm::FixturePair> pairs = model->pairing().pairs;
    if (pairs.empty())
        return;
    const std::size_t fixtures = model->fixtures().size();
    // Asks only when some fixtures stay unpaired. Example: 10 fixtures and 7 pairs make "devices
    // of 7 of 10 fixtures … 3 fixtures have no device and are left as they are".
    if (pairs.size() < fixtures) {
        const std::size_t unpaired = fixtures - pairs.size();
        const QString question
            = QStringLiteral("Assign gives the devices of %1 of %2 their fixture's personality, address and name, "
                             "each read back.\n%3 no device and %4 left as %5.\n\nGo ahead?")
                  .arg(QString::number(pairs.size()), counted(fixtures, "fixture", "fixtures"),
                      counted(unpaired, "fixture has", "fixtures have"), unpaired == 1 ? "is" : "are",
                      unpaired == 1 ? "it is" : "they are");
        if (!confirmAssign(this, question))
            return;
    }
    request(QStringLiteral("Assigning %1…").arg(counted(pairs.size(), "fixture", "fixtures")),
        [this, pairs, fixtures = model->fixtures()](rdm::Bus& bus) -> RdmWorker::Apply {
            return [this, pairs, assignment = rdm::assignRig(bus, fixtures, pairs)]() mutable {
                // The same pairs go to showAssignment, so storeUids gets exactly the pairs that
                // were assigned.
                showAssignment(std::move(assignment), pairs);
            };
        });
}

void RigRdmDialog::saveReportClick()
{
    // nullopt means the person cancelled, and then nothing is written.
    const std::optional<std::filesystem::path> path = environment_.chooseReportPath(this, environment_.proposedReport);
    if (!path)
        return;
    // Each report row joins a fixture with its pairing and the outcome of the last Assign.
    const std::vector<rdm::ReportRow> rows
        = rdm::reportRows(model->fixtures(), model->pairing(), model->assignment().fixtures);
    rdm::writeReport(*path, rdm::reportCsv(rows));
    statusLine->setText(QStringLiteral("Report saved as %1").arg(QString::fromStdString(path->string())));
}

void RigRdmDialog::showFound(std::vector<rdm::UniverseDevices> found)
{
    std::size_t devices = 0;
    // Adds up the devices over all universes, including those whose discovery failed.
    for (const rdm::UniverseDevices& universe : found)
        devices += universe.devices.size();
    // A universe OLA does not have, or whose discovery failed, was not searched.
    const auto searched = static_cast<std::size_t>(std::count_if(
        found.begin(), found.end(), [](const rdm::UniverseDevices& universe) { return universe.failure.empty(); }));
    // Computed before found is moved into the model. Example: 3 universes with one failed give "5
    // devices found on 2 of 3 universes; 4 of 8 fixtures paired".
    const QString universes = searched == found.size()
        ? counted(found.size(), "universe", "universes")
        : QStringLiteral("%1 of %2").arg(searched).arg(counted(found.size(), "universe", "universes"));
    model->setFound(std::move(found));
    // setFound clears the model's assignment, so the report waits for a new Assign.
    assigned_ = false;
    // Selects the first row so that Identify and Up or Down have a row to act on.
    table->selectRow(0);
    const rdm::Pairing& pairing = model->pairing();
    statusLine->setText(QStringLiteral("%1 found on %2; %3 of %4 paired")
                            .arg(counted(devices, "device", "devices"), universes)
                            .arg(pairing.pairs.size())
                            .arg(counted(model->fixtures().size(), "fixture", "fixtures")));
    updateControls();
}

void RigRdmDialog::showAssignment(rdm::RigAssignment assignment, const std::vector<rdm::FixturePair>& pairs)
{
    // Counted before the assignment is moved into the model, as a fixture whose replies
    // rdm::succeeded accepts.
    const auto verified = static_cast<std::size_t>(std::count_if(assignment.fixtures.begin(), assignment.fixtures.end(),
        [](const rdm::FixtureAssignment& a) { return rdm::succeeded(a); }));
    QString status = QStringLiteral("%1 of %2 set and verified")
                         .arg(verified)
                         .arg(counted(assignment.fixtures.size(), "fixture", "fixtures"));
    // A failure of the daemon itself is added after the count.
    if (!assignment.daemonFailure.empty())
        status += QStringLiteral("; ") + platform::textFromBytes(assignment.daemonFailure);
    model->showAssignment(std::move(assignment));
    assigned_ = true;
    // storeUids is optional; when set, the rig keeps the UIDs of the pairs just assigned.
    if (environment_.storeUids)
        environment_.storeUids(pairs);
    statusLine->setText(status);
    updateControls();
}

void RigRdmDialog::done(int result)
{
    // takeIdentifying empties the model's map, and closeSwitchingOff gets every flashing device's
    // UID with its universe, along with the dialog's result.
    closeSwitchingOff(result, model->takeIdentifying());
}

}  // namespace window
