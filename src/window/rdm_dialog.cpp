/*
 * Runs the RDM addressing dialog in one class. It keeps the discovered devices in rows_, in line
 * order, each with its last assignment result, and keeps the identify state in identifying_. Each
 * click handler builds a Work closure that runs on a QtConcurrent pool thread with a bus of its
 * own and returns an Apply closure. A QFutureWatcher runs that closure back on the GUI thread.
 * Every change to rows_ or identifying_ ends in showRows, which rebuilds all cells, reruns
 * rdm::checkPlan and restores the selection. Rows move by Up, Down or a mouse drag seen by the
 * viewport's event filter, and done switches off any device still identifying.
 */
#include "window/rdm_dialog.h"

#include "platform/application.h"
#include "rdm/address_plan.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <utility>

namespace window {

namespace {

constexpr const char* kTitle = "Address by RDM";
constexpr const char* kNone = "-";
constexpr QSize kInitialSize{940, 420};

// Warnings tint the Check cell and identifying tints the whole row; outcome text is green when
// verified and red otherwise.
const QColor kWarningBackground(255, 236, 179);
const QColor kIdentifyBackground(255, 249, 140);
const QColor kVerifiedText(0, 110, 0);
const QColor kFailedText(170, 0, 0);

// counted(1, "label", "labels") gives "1 label"; counted(0, ...) gives "0 labels".
QString counted(std::size_t n, const char* one, const char* many)
{
    return QString::number(n) + ' ' + QString::fromUtf8(n == 1 ? one : many);
}

// An unknown manufacturer or model reads "-" rather than a blank cell.
QString orNone(const std::string& text)
{
    return text.empty() ? QString::fromUtf8(kNone) : QString::fromUtf8(text);
}

// A personalityCount of 0 reads "-"; otherwise personality 2 of count 3 reads "2 of 3".
QString personalityText(const rdm::Device& device)
{
    if (device.personalityCount == 0)
        return QString::fromUtf8(kNone);
    return QStringLiteral("%1 of %2").arg(device.personality).arg(device.personalityCount);
}

// Words one warning for the Check column, with the numbers behind it. For PastLastChannel, address
// 510 with footprint 4 ends on 513; a footprint of 0 counts as 1, so the device still covers its
// own address.
QString warningText(rdm::Warning warning, const rdm::Device& device, int address, const sheet::SheetParams& plan)
{
    switch (warning) {
    case rdm::Warning::OverlapsNext:
        return QStringLiteral("overlaps the next device (%1 channels, %2 per device)")
            .arg(device.footprint)
            .arg(plan.length);
    case rdm::Warning::PastLastChannel:
        return QStringLiteral("ends on channel %1, past %2")
            .arg(address + std::max(device.footprint, 1) - 1)
            .arg(rdm::kLastChannel);
    case rdm::Warning::NoLabel:
        return QStringLiteral("no label (%1 in the plan)").arg(plan.count);
    }
    return {};
}

// Refused and Mismatch put their detail in the cell text; for any outcome but Verified, showRows
// also puts the detail in the cell's tooltip.
QString outcomeText(const rdm::AssignResult& result)
{
    switch (result.outcome) {
    case rdm::Outcome::Verified:
        return QStringLiteral("Verified");
    case rdm::Outcome::Refused:
        return QStringLiteral("Refused: ") + QString::fromUtf8(result.detail);
    case rdm::Outcome::NoAnswer:
        return QStringLiteral("No answer");
    case rdm::Outcome::Mismatch:
        return QStringLiteral("Mismatch: ") + QString::fromUtf8(result.detail);
    }
    return {};
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

bool askWithMessageBox(QWidget* owner, const QString& question)
{
    return QMessageBox::question(owner, QString::fromUtf8(kTitle), question) == QMessageBox::Yes;
}

// What a worker hands back: the change to make on the GUI thread, or the one
// line that says why the request failed.
struct Reply {
    std::function<void()> apply;
    QString failure;
};

}  // namespace

// environment_ keeps makeBus for every request and for the switch-off in done.
RdmDialog::RdmDialog(RdmDialogEnvironment environment, const sheet::SheetParams& plan, QWidget* parent)
    : QDialog(parent), environment_(std::move(environment)), plan_(plan)
{
    if (!environment_.confirm)
        environment_.confirm = askWithMessageBox;
    buildControls();
    // The universe list is asked for at once, before any click.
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

    // Headers and cells are indexed by the Column enumerators up to ColumnCount, so they line up
    // by name rather than by position.
    deviceTable = new QTableWidget(0, ColumnCount, this);
    QStringList headers(ColumnCount);
    headers[UidColumn] = QStringLiteral("UID");
    headers[ManufacturerColumn] = QStringLiteral("Manufacturer");
    headers[ModelColumn] = QStringLiteral("Model");
    headers[AddressColumn] = QStringLiteral("Address");
    headers[FootprintColumn] = QStringLiteral("Footprint");
    headers[PersonalityColumn] = QStringLiteral("Personality");
    headers[IdentifyColumn] = QStringLiteral("Identify");
    headers[PlanColumn] = QStringLiteral("Plan");
    headers[OutcomeColumn] = QStringLiteral("Outcome");
    headers[CheckColumn] = QStringLiteral("Check");
    deviceTable->setHorizontalHeaderLabels(headers);
    deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    deviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    deviceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    deviceTable->horizontalHeader()->setStretchLastSection(true);
    deviceTable->setToolTip(QStringLiteral("Drag a row, or use Up and Down, to put the devices in line order"));
    // Mouse events land on the viewport, so the filter there drives row dragging in eventFilter;
    // the table itself has no drag and drop set up.
    deviceTable->viewport()->installEventFilter(this);

    identifyButton = new QPushButton(QStringLiteral("Identify"), this);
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

    auto* middle = new QHBoxLayout;
    middle->addWidget(deviceTable, 1);
    middle->addLayout(side);

    statusLine = new QLabel(this);
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLine, 1);
    bottom->addWidget(closeButton);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle, 1);
    outer->addLayout(bottom);

    // wire calls the member through a pointer inside platform::guarded, so an exception from a
    // handler does not leave the slot.
    const auto wire = [this](QPushButton* button, void (RdmDialog::*onClick)()) {
        connect(
            button, &QPushButton::clicked, this, [this, onClick] { platform::guarded([&] { (this->*onClick)(); }); });
    };
    wire(refreshButton, &RdmDialog::refreshClick);
    wire(discoverButton, &RdmDialog::discoverClick);
    wire(identifyButton, &RdmDialog::identifyClick);
    wire(upButton, &RdmDialog::upClick);
    wire(downButton, &RdmDialog::downClick);
    wire(assignButton, &RdmDialog::assignClick);
    // Close rejects, and reject reaches done, which switches identify off.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps Identify, Up and Down matched to the selected row.
    connect(deviceTable, &QTableWidget::itemSelectionChanged, this, [this] { updateControls(); });
    updateControls();
}

// setBusy(true) turns off every button that starts a request, so a second request can only start
// once this one has replied. The status line shows doing until the reply replaces it.
void RdmDialog::request(const QString& doing, Work work)
{
    setBusy(true);
    statusLine->setText(doing);
    // The worker reads no member: it holds copies, and the closures it hands
    // back run on this thread through the watcher. The dialog may be gone
    // before the worker ends; its watcher has then gone with it and the reply
    // is dropped.
    auto* watcher = new QFutureWatcher<Reply>(this);
    connect(watcher, &QFutureWatcher<Reply>::finished, this, [this, watcher] {
        const Reply reply = watcher->result();
        watcher->deleteLater();
        // Busy is cleared before apply runs, so the showRows or updateControls it calls sees the
        // dialog idle. The failure text replaces the status only when there is no apply.
        setBusy(false);
        if (reply.apply)
            platform::guarded(reply.apply);
        else
            statusLine->setText(reply.failure);
    });
    // makeBus is copied into the task, so each request opens a bus of its own, and the unique_ptr
    // closes it when the task ends, even on a throw.
    watcher->setFuture(QtConcurrent::run([makeBus = environment_.makeBus, work = std::move(work)]() -> Reply {
        try {
            const std::unique_ptr<rdm::Bus> bus = makeBus();
            // work runs here on the pool thread; the closure it returns is only carried back, not
            // run.
            return {work(*bus), {}};
        } catch (const std::exception& error) {
            return {{}, QString::fromUtf8(error.what())};
        } catch (...) {
            return {{}, QStringLiteral("Unknown error")};
        }
    }));
}

void RdmDialog::setBusy(bool busy)
{
    busy_ = busy;
    updateControls();
}

// rowCount comes from rows_, which showRows keeps equal to the table's row count.
void RdmDialog::updateControls()
{
    const int selected = selectedRow();
    const int rowCount = static_cast<int>(rows_.size());
    universeBox->setEnabled(!busy_);
    refreshButton->setEnabled(!busy_);
    discoverButton->setEnabled(!busy_ && universeBox->count() > 0);
    identifyButton->setEnabled(!busy_ && selected >= 0);
    upButton->setEnabled(!busy_ && selected > 0);
    downButton->setEnabled(!busy_ && selected >= 0 && selected + 1 < rowCount);
    assignButton->setEnabled(!busy_ && rowCount > 0);
}

// Copies the devices out of rows_ in table order, the form checkPlan and assignPlan take.
std::vector<rdm::Device> RdmDialog::orderedDevices() const
{
    std::vector<rdm::Device> devices;
    for (const Row& row : rows_)
        devices.push_back(row.device);
    return devices;
}

int RdmDialog::selectedRow() const
{
    // Only one whole row can be selected, so the first range's top row is the selected one; -1
    // means none.
    const QList<QTableWidgetSelectionRange> ranges = deviceTable->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void RdmDialog::selectRow(int row)
{
    if (row >= 0 && row < deviceTable->rowCount())
        deviceTable->selectRow(row);
}

// Rebuilds every cell from rows_ and identifying_. The selected row is read first and restored
// after the rebuild.
void RdmDialog::showRows()
{
    // checkPlan is rerun on every rebuild, because a move, a discovery or a verified address can
    // each change the warnings.
    const auto warnings = rdm::checkPlan(orderedDevices(), plan_.start, plan_.length, plan_.count);
    const int selected = selectedRow();
    deviceTable->clearContents();
    deviceTable->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int r = static_cast<int>(i);
        const rdm::Device& device = rows_[i].device;
        // The plan address follows the row's position, so moving a row changes its Plan cell.
        const int address = rdm::planAddress(plan_.start, plan_.length, r);
        const bool identifies = identifying_.count(device.uid) > 0;

        QStringList check;
        // warnings is indexed in rows_ order, so warnings[i] belongs to row r.
        for (const rdm::Warning warning : warnings[i])
            check << warningText(warning, device, address, plan_);

        QString cells[ColumnCount];
        cells[UidColumn] = QString::fromUtf8(device.uid);
        cells[ManufacturerColumn] = orNone(device.manufacturer);
        cells[ModelColumn] = orNone(device.model);
        cells[AddressColumn]
            = device.startAddress == 0 ? QString::fromUtf8(kNone) : QString::number(device.startAddress);
        cells[FootprintColumn] = QString::number(device.footprint);
        cells[PersonalityColumn] = personalityText(device);
        cells[IdentifyColumn] = identifies ? QStringLiteral("On") : QString();
        cells[PlanColumn] = QString::number(address);
        cells[OutcomeColumn] = rows_[i].result ? outcomeText(*rows_[i].result) : QString();
        cells[CheckColumn] = check.join(QStringLiteral("; "));
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == AddressColumn || c == FootprintColumn || c == PlanColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (identifies)
                item->setBackground(kIdentifyBackground);
            deviceTable->setItem(r, c, item);
        }
        // Tinted after the loop, so the warning colour overrides the identify background set
        // there.
        if (!check.isEmpty())
            deviceTable->item(r, CheckColumn)->setBackground(kWarningBackground);
        if (rows_[i].result) {
            QTableWidgetItem* outcome = deviceTable->item(r, OutcomeColumn);
            const bool verified = rows_[i].result->outcome == rdm::Outcome::Verified;
            outcome->setForeground(verified ? kVerifiedText : kFailedText);
            // The full reason, such as which daemon was lost, stays one hover away.
            if (!verified)
                outcome->setToolTip(QString::fromUtf8(rows_[i].result->detail));
        }
    }
    // selected may be -1 or past the new end, which selectRow ignores.
    selectRow(selected);
    updateControls();
}

// Nothing moves while busy, so rows keep the order an assignment was started with. Moves that go
// nowhere, or start or end outside rows_, are refused.
void RdmDialog::moveRow(int from, int to)
{
    if (busy_ || from == to || from < 0 || to < 0 || from >= static_cast<int>(rows_.size())
        || to >= static_cast<int>(rows_.size()))
        return;
    // The row is erased, then inserted at to. Moving 0 to 2 in A, B, C, D gives B, C, A, D, so to
    // is the index the row ends at.
    Row moved = std::move(rows_[from]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    // A new order means new plan addresses, so the outcomes of the old one no longer apply.
    for (Row& row : rows_)
        row.result.reset();
    // showRows brings back the old selected index, so selectRow(to) is needed to follow the moved
    // row.
    showRows();
    selectRow(to);
}

// Handles only the table's viewport: a press remembers the row under the pointer, each move with
// the left button held carries that row to the row now under the pointer, and a release ends the
// drag.
bool RdmDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != deviceTable->viewport())
        return QDialog::eventFilter(watched, event);
    // Dragging a row carries it along under the pointer, row by row.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press while busy, with another button, or below the last row gives -1, so no drag
        // starts.
        dragRow_
            = mouse->button() == Qt::LeftButton && !busy_ ? deviceTable->rowAt(mouse->position().toPoint().y()) : -1;
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragRow_ < 0 || !(mouse->buttons() & Qt::LeftButton))
            break;
        const int y = mouse->position().toPoint().y();
        int target = deviceTable->rowAt(y);
        // Above the rows targets row 0 and below them the last row, so the row sticks to the edge;
        // with 5 rows, a y past them gives 4.
        if (target < 0)
            target = y < 0 ? 0 : deviceTable->rowCount() - 1;
        if (target != dragRow_) {
            // A fast move can jump several rows; moveRow takes the row straight to target.
            platform::guarded([&] { moveRow(dragRow_, target); });
            dragRow_ = target;
        }
        return true;  // the row moves instead of the selection stretching
    }
    case QEvent::MouseButtonRelease:
        // The release still goes on to the base filter and the view.
        dragRow_ = -1;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// With 2 warned rows the question reads "2 devices have warnings (see the Check column)…".
bool RdmDialog::confirmWarnings(int warnedRows)
{
    const QString question = counted(static_cast<std::size_t>(warnedRows), "device has", "devices have")
        + QStringLiteral(" warnings (see the Check column). Assign the plan's addresses anyway?");
    return environment_.confirm(this, question);
}

void RdmDialog::refreshClick()
{
    // The Work closure only calls bus.universes(); the list travels by value into Apply.
    request(QStringLiteral("Listing the universes of the OLA daemon…"),
        [this](rdm::Bus& bus) -> Apply { return [this, universes = bus.universes()] { showUniverses(universes); }; });
}

void RdmDialog::discoverClick()
{
    if (universeBox->currentIndex() < 0)
        return;
    // Read on the GUI thread and copied into both closures.
    const unsigned universe = universeBox->currentData().toUInt();
    request(QStringLiteral("Discovering the RDM devices on universe %1…").arg(universe),
        [this, universe](rdm::Bus& bus) -> Apply {
            return [this, universe, devices = bus.discover(universe)] { showDevices(universe, devices); };
        });
}

void RdmDialog::identifyClick()
{
    const int selected = selectedRow();
    if (selected < 0)
        return;
    const std::string uid = rows_[selected].device.uid;
    // Toggles by identifying_: a UID in the map is switched off, any other is switched on.
    const bool on = identifying_.count(uid) == 0;
    // Uses rowsUniverse_, not the combo box, which the person may change after discovery.
    const unsigned universe = rowsUniverse_;
    request(QStringLiteral("Switching identify %1 for %2…").arg(onOff(on), QString::fromUtf8(uid)),
        [this, universe, uid, on](rdm::Bus& bus) -> Apply {
            bus.identify(universe, uid, on);
            // identifying_ changes only once bus.identify has returned; a throw leaves it as it
            // was.
            return [this, universe, uid, on] { setIdentify(universe, uid, on); };
        });
}

// With nothing selected this asks for moveRow(-1, -2), and row 0 gives to -1; moveRow refuses
// both.
void RdmDialog::upClick()
{
    const int selected = selectedRow();
    moveRow(selected, selected - 1);
}

// The last row gives to == rows_.size(), which moveRow refuses.
void RdmDialog::downClick()
{
    const int selected = selectedRow();
    moveRow(selected, selected + 1);
}

void RdmDialog::assignClick()
{
    if (rows_.empty())
        return;
    const std::vector<rdm::Device> ordered = orderedDevices();
    const auto warnings = rdm::checkPlan(ordered, plan_.start, plan_.length, plan_.count);
    // warned counts rows with at least one warning; if any have one, the person must confirm.
    const auto warned = std::count_if(warnings.begin(), warnings.end(), [](const auto& w) { return !w.empty(); });
    if (warned > 0 && !confirmWarnings(static_cast<int>(warned))) {
        statusLine->setText(QStringLiteral("Nothing assigned"));
        return;
    }
    const unsigned universe = rowsUniverse_;
    // The status counts every device, and the closure takes the devices, the plan's start and its
    // channel length by value.
    request(QStringLiteral("Assigning %1 on universe %2…")
                .arg(counted(ordered.size(), "address", "addresses"))
                .arg(universe),
        [this, universe, ordered, start = plan_.start, channels = plan_.length](rdm::Bus& bus) -> Apply {
            return [this, results = rdm::assignPlan(bus, universe, ordered, start, channels)] { showResults(results); };
        });
}

void RdmDialog::showUniverses(const std::vector<unsigned>& universes)
{
    // Read before clear(), which drops the current entry; the same universe is kept when it is
    // still listed, otherwise the first one is chosen.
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

// Discovery drops all old rows and results; identifying_ is kept, so done still switches off
// devices flashing from earlier rows.
void RdmDialog::showDevices(unsigned universe, const std::vector<rdm::Device>& devices)
{
    rows_.clear();
    for (const rdm::Device& device : devices)
        rows_.push_back({device, std::nullopt});
    rowsUniverse_ = universe;
    // Cleared first, so showRows restores no old selected index; selectRow(0) then picks the first
    // row, if there is one.
    deviceTable->clearSelection();
    showRows();
    selectRow(0);
    statusLine->setText(devices.empty() ? QStringLiteral("No RDM device answered on universe %1").arg(universe)
                                        : QStringLiteral("%1 found on universe %2")
                                              .arg(counted(devices.size(), "device", "devices"))
                                              .arg(universe));
}

// The universe is stored per UID, so done can switch each device off on the universe it flashes
// on.
void RdmDialog::setIdentify(unsigned universe, const std::string& uid, bool on)
{
    if (on)
        identifying_[uid] = universe;
    else
        identifying_.erase(uid);
    showRows();
    statusLine->setText(QStringLiteral("Identify %1 for %2").arg(onOff(on), QString::fromUtf8(uid)));
}

// Matches results to rows by UID, so their order does not matter and UIDs missing from rows_ are
// skipped. A verified result also becomes the device's Address. For example, 3 verified of 4 reads
// "3 of 4 addresses verified".
void RdmDialog::showResults(const std::vector<rdm::AssignResult>& results)
{
    std::size_t verified = 0;
    for (const rdm::AssignResult& result : results) {
        const auto row
            = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.device.uid == result.uid; });
        if (row == rows_.end())
            continue;
        row->result = result;
        if (result.outcome == rdm::Outcome::Verified) {
            row->device.startAddress = result.address;
            ++verified;
        }
    }
    showRows();
    statusLine->setText(
        QStringLiteral("%1 of %2 verified").arg(verified).arg(counted(results.size(), "address", "addresses")));
}

void RdmDialog::done(int result)
{
    // std::exchange empties identifying_ and hands its contents to the pool task. That task
    // switches each device off on its universe, ignores every failure, and is not waited for.
    if (!identifying_.empty()) {
        // Nobody should be left with a flashing device and no dialog to stop it.
        (void)QtConcurrent::run([makeBus = environment_.makeBus, devices = std::exchange(identifying_, {})] {
            try {
                const std::unique_ptr<rdm::Bus> bus = makeBus();
                for (const auto& [uid, universe] : devices) {
                    try {
                        bus->identify(universe, uid, false);
                    } catch (const std::exception&) {
                        // The next device may still answer.
                    }
                }
            } catch (...) {
                // No daemon: nothing can be switched off.
            }
        });
    }
    QDialog::done(result);
}

}  // namespace window
