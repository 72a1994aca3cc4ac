/*
 * Exercises RdmDialog on a tests::ScriptedLine in place of a daemon. Each test scripts the line's
 * devices, refusals, silent devices, a held discovery or an unreachable message. It then drives
 * the dialog's buttons and the model's drag and drop, and checks the table columns, the status
 * line and the ordered request log from line.requests(). The fixture's confirm callback records
 * each question and answers with `answer`, so warnings can be refused or accepted. Requests run on
 * the global thread pool, so every check after a click first waits in settle, and teardown
 * releases the line before the pool is drained.
 */
#include "form_fixture.h"
#include "support/error_boxes.h"
#include "support/rdm_dialog_driver.h"
#include "support/scripted_line.h"

#include "platform/scroll_bar.h"
#include "window/rdm/rdm_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tests::click;
using tests::clickRow;
using tests::column;
using tests::Texts;
using window::RdmDeviceModel;
using window::RdmDialog;

// Waiting limit for a scripted request; the scripted line answers without a real bus.
constexpr int kSettleMs = 5000;

// The numbers read back, in the discovery test, as start address, footprint, current personality
// and personality count: the spot sits at 1 with 8 channels, personality 2 of 3.
const rdm::Device kSpot{"0001:00000001", "Acme", "Spot 150", 1, 8, 2, 3};
const rdm::Device kWash{"0001:00000002", "Acme", "Wash 60", 17, 6, 1, 1};
// No footprint and no address, so it takes no plan place and is never sent an address.
const rdm::Device kSensor{"7a70:00000010", "", "", 0, 0, 0, 0};

// Start 101, 8 channels per device, 10 labels.
const sheet::SheetParams kPlan{.start = 101, .length = 8, .count = 10};

// The line reports this text when made unreachable; the dialog must show it unchanged on its
// status line.
const std::string kNoDaemon = "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3";

// Waits up to kSettleMs for the dialog's running request to end.
bool settle(const RdmDialog& dialog)
{
    return tests::settle(dialog, kSettleMs);
}

// Selects the row and clicks Identify; true once the request has ended.
bool identifyRow(RdmDialog& dialog, int row)
{
    clickRow(dialog, row);
    click(dialog.identifyButton);
    return settle(dialog);
}

std::string status(const RdmDialog& dialog)
{
    return dialog.statusLine->text().toStdString();
}

// A dialog on a scripted line that holds the spot, the wash and a sensor
// without channels on universe 3; confirmations are recorded and answered
// with `answer`.
class RdmDialogTest : public ::testing::Test {
protected:
    void SetUp() override { line.devices = {kSpot, kWash, kSensor}; }

    // Releasing first lets a held discovery end, so a worker blocked on the line cannot keep
    // waitForDone waiting.
    void TearDown() override
    {
        line.release();
        dialog.reset();
        // Workers started by the dialog still use the line.
        QThreadPool::globalInstance()->waitForDone();
    }

    // Every bus comes from the scripted line; the opening request lists the universes and must
    // settle before the test goes on.
    RdmDialog& open(const sheet::SheetParams& plan = kPlan)
    {
        dialog = std::make_unique<RdmDialog>(window::RdmDialogEnvironment{.makeBus = line.factory(),
                                                 .confirm =
                                                     [this](QWidget*, const QString& question) {
                                                         questions.push_back(question.toStdString());
                                                         return answer;
                                                     }},
            plan);
        dialog->show();
        EXPECT_TRUE(settle(*dialog));
        return *dialog;
    }

    // Opens the dialog and discovers universe 3.
    RdmDialog& discovered(const sheet::SheetParams& plan = kPlan)
    {
        RdmDialog& d = open(plan);
        d.universeBox->setCurrentIndex(d.universeBox->findText("3"));
        click(d.discoverButton);
        EXPECT_TRUE(settle(d));
        return d;
    }

    tests::ScriptedLine line;
    tests::ErrorBoxes errorBoxes;
    // Every question asked, in order; tests compare the list as a whole.
    Texts questions;
    // True lets an assignment with warnings go ahead; the warning test sets it false to see a
    // refusal.
    bool answer = true;
    std::unique_ptr<RdmDialog> dialog;
};

TEST_F(RdmDialogTest, discoverFillsTheTableInUidOrderWithThePlan)
{
    RdmDialog& d = open();
    EXPECT_EQ(d.windowTitle(), "Address by RDM");
    // The scripted line offers universes 1 and 3, and nothing is discovered until Discover is
    // pressed.
    ASSERT_EQ(d.universeBox->count(), 2);
    EXPECT_EQ(d.universeBox->itemText(0), "1");
    EXPECT_EQ(d.universeBox->itemText(1), "3");
    EXPECT_EQ(status(d), "Pick a universe and press Discover");
    EXPECT_EQ(d.planLine->text(), "Plan: from 101, 8 channels per device, 10 labels");

    d.universeBox->setCurrentIndex(1);
    click(d.discoverButton);
    ASSERT_TRUE(settle(d));

    const QTableView* table = d.deviceTable;
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(column(table, RdmDeviceModel::UidColumn), (Texts{"0001:00000001", "0001:00000002", "7a70:00000010"}));
    EXPECT_EQ(column(table, RdmDeviceModel::ManufacturerColumn), (Texts{"Acme", "Acme", "-"}));
    EXPECT_EQ(column(table, RdmDeviceModel::ModelColumn), (Texts{"Spot 150", "Wash 60", "-"}));
    EXPECT_EQ(column(table, RdmDeviceModel::AddressColumn), (Texts{"1", "17", "-"}));
    EXPECT_EQ(column(table, RdmDeviceModel::FootprintColumn), (Texts{"8", "6", "0"}));
    EXPECT_EQ(column(table, RdmDeviceModel::PersonalityColumn), (Texts{"2 of 3", "1 of 1", "-"}));
    EXPECT_EQ(column(table, RdmDeviceModel::IdentifyColumn), (Texts{"", "", ""}));
    // The sensor has no channels: it takes no place in the plan.
    EXPECT_EQ(column(table, RdmDeviceModel::PlanColumn), (Texts{"101", "109", "-"}));
    EXPECT_EQ(column(table, RdmDeviceModel::CheckColumn), (Texts{"", "", ""}));
    EXPECT_EQ(column(table, RdmDeviceModel::OutcomeColumn), (Texts{"", "", ""}));
    EXPECT_EQ(status(d), "3 devices found on universe 3");
    // Opening asked for the universes and Discover for universe 3; nothing else reached the line.
    EXPECT_EQ(line.requests(), (Texts{"universes", "discover 3"}));

    // An empty universe empties the table.
    d.universeBox->setCurrentIndex(0);
    click(d.discoverButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(status(d), "No RDM device answered on universe 1");
    // With no rows there is nothing to assign.
    EXPECT_FALSE(d.assignButton->isEnabled());
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, identifyTogglesTheSelectedDeviceAndShowsItsRow)
{
    RdmDialog& d = discovered();
    clickRow(d, 1);
    // Selecting alone sends nothing; the button only names what a press would do.
    EXPECT_EQ(d.identifyButton->text(), "Start flashing");
    ASSERT_TRUE(identifyRow(d, 1));
    EXPECT_TRUE(line.identifying(kWash.uid));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"", "On", ""}));
    EXPECT_EQ(status(d), "Identify on for 0001:00000002");
    // The button says what the next press does, for the row selected.
    EXPECT_EQ(d.identifyButton->text(), "Stop flashing");
    clickRow(d, 0);
    EXPECT_EQ(d.identifyButton->text(), "Start flashing");

    // A second device may flash at the same time.
    ASSERT_TRUE(identifyRow(d, 0));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"On", "On", ""}));

    // A second press on the wash switches it off while the spot keeps flashing.
    ASSERT_TRUE(identifyRow(d, 1));
    EXPECT_FALSE(line.identifying(kWash.uid));
    EXPECT_TRUE(line.identifying(kSpot.uid));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"On", "", ""}));
    EXPECT_EQ(status(d), "Identify off for 0001:00000002");

    // A device that refuses keeps its row as it was and says why.
    line.identifyRefusals[kSensor.uid] = "Unknown PID";
    ASSERT_TRUE(identifyRow(d, 2));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"On", "", ""}));
    // The status names the parameter, the UID and the device's refusal text.
    EXPECT_EQ(status(d), "IDENTIFY_DEVICE for 7a70:00000010 failed: Unknown PID");

    // One request per press, in press order; selecting rows sent none.
    EXPECT_EQ(line.requests(),
        (Texts{"universes", "discover 3", "identify 0001:00000002 on", "identify 0001:00000001 on",
            "identify 0001:00000002 off", "identify 7a70:00000010 on"}));
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, closingSwitchesOffTheDevicesItSwitchedOn)
{
    RdmDialog& d = discovered();
    ASSERT_TRUE(identifyRow(d, 0));
    ASSERT_TRUE(line.identifying(kSpot.uid));

    click(d.closeButton);
    EXPECT_FALSE(d.isVisible());
    // The switch-off runs on a worker after the dialog hides, so the pool is drained before the
    // line is asked.
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    EXPECT_FALSE(line.identifying(kSpot.uid));
    EXPECT_EQ(line.requests().back(), "identify 0001:00000001 off");
}

// Drops a row as the view's own drag and drop does: the model's mime data of
// the dragged row, dropped before row `before` (-1: on row `onto`, or at the end).
bool dropRow(RdmDeviceModel& model, int dragged, int before, int onto = -1)
{
    // The mime data carries only the dragged row's UID cell. With `onto` set, the target is that
    // row's index and `before` stays -1, as for a drop on an item. An invalid parent with row -1
    // appends at the end.
    const std::unique_ptr<QMimeData> data(model.mimeData({model.index(dragged, RdmDeviceModel::UidColumn)}));
    const QModelIndex target = onto >= 0 ? model.index(onto, RdmDeviceModel::ModelColumn) : QModelIndex();
    return model.dropMimeData(data.get(), Qt::MoveAction, before, -1, target);
}

TEST_F(RdmDialogTest, reorderedRowsGetThePlanAddressesInTheirNewOrder)
{
    RdmDialog& d = discovered();
    QTableView* table = d.deviceTable;
    EXPECT_EQ(table->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_TRUE(table->dragEnabled());

    clickRow(d, 0);
    // The first row cannot go up and the last cannot go down.
    EXPECT_FALSE(d.upButton->isEnabled());
    EXPECT_TRUE(d.downButton->isEnabled());
    clickRow(d, 2);
    EXPECT_TRUE(d.upButton->isEnabled());
    EXPECT_FALSE(d.downButton->isEnabled());

    click(d.upButton);  // sensor above wash
    EXPECT_EQ(column(table, RdmDeviceModel::UidColumn), (Texts{kSpot.uid, kSensor.uid, kWash.uid}));
    // The selection follows the moved row.
    EXPECT_EQ(table->currentIndex().row(), 1);
    click(d.downButton);  // and back
    EXPECT_EQ(column(table, RdmDeviceModel::UidColumn), (Texts{kSpot.uid, kWash.uid, kSensor.uid}));
    EXPECT_EQ(table->currentIndex().row(), 2);
    // Back to spot, sensor, wash for the drops below.
    click(d.upButton);

    // Dragged from the top to the end, then the wash dropped on the sensor takes its place.
    ASSERT_TRUE(dropRow(*d.devices, 0, -1));
    // The spot, dragged from the top to the end, gives sensor, wash, spot.
    EXPECT_EQ(column(table, RdmDeviceModel::UidColumn), (Texts{kSensor.uid, kWash.uid, kSpot.uid}));
    ASSERT_TRUE(dropRow(*d.devices, 1, -1, 0));
    // The wash dropped on row 0 takes the sensor's place and pushes it down.
    EXPECT_EQ(column(table, RdmDeviceModel::UidColumn), (Texts{kWash.uid, kSensor.uid, kSpot.uid}));
    EXPECT_FALSE(dropRow(*d.devices, 1, 1));  // onto its own place: nothing moves
    // Only rows with channels take plan places: wash 101, spot 101 + 8 = 109, and the sensor
    // between them takes none.
    EXPECT_EQ(column(table, RdmDeviceModel::PlanColumn), (Texts{"101", "-", "109"}));

    clickRow(d, 2);
    click(d.downButton);  // already last: nothing moves
    click(d.assignButton);
    ASSERT_TRUE(settle(d));

    const Texts requests = line.requests();
    // The first two requests are the universe list and the discovery; the sets follow table order
    // and skip the sensor.
    EXPECT_EQ(Texts(requests.begin() + 2, requests.end()), (Texts{"set 0001:00000002 101", "set 0001:00000001 109"}));
    EXPECT_EQ(column(table, RdmDeviceModel::OutcomeColumn), (Texts{"Verified", "no DMX address", "Verified"}));
    // Verified addresses replace the ones read at discovery.
    EXPECT_EQ(column(table, RdmDeviceModel::AddressColumn), (Texts{"101", "-", "109"}));
    EXPECT_EQ(status(d), "2 of 2 addresses verified");
    // No row had a warning, so no question was asked.
    EXPECT_TRUE(questions.empty());

    // A new order makes the outcomes stale.
    clickRow(d, 1);
    click(d.upButton);
    // Any move clears every outcome, not just those of the moved rows.
    EXPECT_EQ(column(table, RdmDeviceModel::OutcomeColumn), (Texts{"", "", ""}));

    // While a request runs, no row moves.
    line.holdDiscovery();
    // Discovery waits on the line, so the dialog stays busy until the release below.
    click(d.discoverButton);
    EXPECT_FALSE(dropRow(*d.devices, 0, -1));
    EXPECT_FALSE(table->dragEnabled());
    line.release();
    ASSERT_TRUE(settle(d));
}

TEST_F(RdmDialogTest, aRefusingDeviceShowsItsReasonAndTheOthersAreStillAssigned)
{
    line.addressRefusals[kSpot.uid] = "Data out of range";
    // The spot refuses its address with a NACK reason, and the wash never answers.
    line.silent.insert(kWash.uid);
    RdmDialog& d = discovered();
    click(d.assignButton);
    ASSERT_TRUE(settle(d));

    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::OutcomeColumn),
        (Texts{"Refused: Data out of range", "No answer", "no DMX address"}));
    const QAbstractItemModel* model = d.deviceTable->model();
    // The cell says "No answer" and its tooltip carries the underlying error text.
    EXPECT_EQ(model->data(model->index(1, RdmDeviceModel::OutcomeColumn), Qt::ToolTipRole), "Request timed out");
    // Neither device took its plan address, so the table keeps the addresses found at discovery.
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::AddressColumn), (Texts{"1", "17", "-"}));
    // The sensor is no failure, and is not counted.
    EXPECT_EQ(status(d), "0 of 2 addresses verified");
    const Texts requests = line.requests();
    // The spot's refusal does not stop the request to the wash.
    EXPECT_EQ(Texts(requests.begin() + 2, requests.end()), (Texts{"set 0001:00000001 101", "set 0001:00000002 109"}));
}

TEST_F(RdmDialogTest, noDaemonAtOpeningIsOneLineAndRefreshFindsItLater)
{
    line.setUnreachable(kNoDaemon);
    RdmDialog& d = open();
    EXPECT_EQ(status(d), kNoDaemon);
    // Nothing could be listed, so there is no universe and Discover is off, while Refresh stays on
    // so the list can be tried again.
    EXPECT_EQ(d.universeBox->count(), 0);
    EXPECT_FALSE(d.discoverButton->isEnabled());
    EXPECT_TRUE(d.refreshButton->isEnabled());

    line.setUnreachable("");
    // Refresh asks for the universes again, and this time the line answers.
    click(d.refreshButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.universeBox->count(), 2);
    EXPECT_TRUE(d.discoverButton->isEnabled());
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, daemonGoneLaterIsOneLineAndTheRowsStay)
{
    // Each action is a pointer to its button member, so one loop clicks each in turn.
    const struct {
        const char* name;
        QPushButton* RdmDialog::*button;
    } actions[] = {
        {"refresh", &RdmDialog::refreshButton},
        {"discover", &RdmDialog::discoverButton},
        {"identify", &RdmDialog::identifyButton},
        {"assign", &RdmDialog::assignButton},
    };
    // Each action starts from a fresh dialog discovered while the line answers; the line fails
    // only for the click under test.
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        line.setUnreachable("");
        RdmDialog& d = discovered();
        line.setUnreachable(kNoDaemon);
        click(d.*action.button);
        ASSERT_TRUE(settle(d));
        EXPECT_EQ(status(d), kNoDaemon);
        // A failed request leaves the rows, the identify marks and the outcomes as they were, and
        // the controls usable again.
        EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::UidColumn), (Texts{kSpot.uid, kWash.uid, kSensor.uid}));
        EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"", "", ""}));
        EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::OutcomeColumn), (Texts{"", "", ""}));
        EXPECT_EQ(d.universeBox->count(), 2);
        EXPECT_TRUE(d.discoverButton->isEnabled());
        EXPECT_TRUE(d.assignButton->isEnabled());
    }
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, requestsRunOffTheGuiThreadWithTheButtonsDisabled)
{
    RdmDialog& d = open();
    d.universeBox->setCurrentIndex(1);
    // The discovery waits on the line until release, so the dialog's state during a request can be
    // checked.
    line.holdDiscovery();
    click(d.discoverButton);

    // The click has returned while discovery still waits on the line.
    EXPECT_TRUE(d.busy());
    EXPECT_EQ(status(d), "Discovering the RDM devices on universe 3…");
    for (QWidget* control : std::initializer_list<QWidget*>{d.universeBox, d.refreshButton, d.discoverButton,
             d.identifyButton, d.upButton, d.downButton, d.assignButton})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    // Close stays usable while a request runs.
    EXPECT_TRUE(d.closeButton->isEnabled());

    line.release();
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.deviceTable->model()->rowCount(), 3);
    EXPECT_TRUE(d.discoverButton->isEnabled());
    EXPECT_TRUE(d.assignButton->isEnabled());
    // Every request the line served ran on a worker, never on the test's own thread.
    for (const std::thread::id thread : line.requestThreads())
        EXPECT_NE(thread, std::this_thread::get_id());

    // Closed and gone while a request still runs: its reply is dropped.
    line.holdDiscovery();
    click(d.discoverButton);
    click(d.closeButton);
    EXPECT_FALSE(d.isVisible());
    // The dialog is destroyed while its discovery still waits on the line.
    dialog.reset();
    line.release();
    // The request has ended once the pool is idle; whatever it posted back is
    // delivered now.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kSettleMs));
    // Anything the finished request posted for the destroyed dialog is delivered here and must
    // raise no error box.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(errorBoxes.texts.empty());
}

// Warnings before an assignment: the Check column's text for each row, and
// the confirmation asked when any row has one.
struct WarningCase {
    const char* name;
    // The plan: start address, channels per device and number of labels.
    int start, channels, labels;
    std::vector<int> footprints;  // one device per entry
    // The expected Check column, one entry per device.
    Texts check;
    const char* question;  // nullptr: no question
};

// Plan addresses step by the plan's channels, and only devices with a footprint take one. In the
// overlap case the devices get 1, 9 and 17, and the first one's 12 channels, 1 to 12, reach into
// 9. The question counts the rows that have a warning.
const WarningCase kWarningCases[] = {
    {"allFit", 1, 8, 3, {8, 6, 0}, {"", "", ""}, nullptr},
    {"footprintWiderThanChannelsOverlapsTheNext", 1, 8, 10, {12, 8, 12},
        {"overlaps the next device (12 channels, 8 per device)", "", ""},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    // 497..504, 505..512, 513..520; the sheet draws no label from 510.
    {"lastChannelPast512", 497, 8, 10, {8, 8, 8},
        {"", "", "ends on channel 520, past 512; no label (none from address 510)"},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    {"moreDevicesThanLabels", 1, 8, 2, {8, 8, 8}, {"", "", "no label (2 in the plan)"},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    // The sheet draws 505..509: the devices given 510, 511 and 512 have no label.
    {"noLabelFrom510", 505, 1, 10, {1, 1, 1, 1, 1, 1, 1, 1},
        {"", "", "", "", "", "no label (none from address 510)", "no label (none from address 510)",
            "no label (none from address 510)"},
        "3 devices have warnings (see the Check column). Assign the plan's addresses anyway?"},
    // 497..512 runs over the next device with channels, past the one without.
    {"overlapLooksPastADeviceWithoutChannels", 497, 8, 1, {16, 0, 8},
        {"overlaps the next device (16 channels, 8 per device)", "", "no label (1 in the plan)"},
        "2 devices have warnings (see the Check column). Assign the plan's addresses anyway?"},
};

// Names a case by its name in test output.
void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.name;
}

// The RdmDialogTest fixture with a WarningCase as its parameter.
class RdmDialogWarningTest : public RdmDialogTest, public ::testing::WithParamInterface<WarningCase> { };

TEST_P(RdmDialogWarningTest, warningsShowOnTheRowsAndAssigningThemIsAChoice)
{
    const WarningCase& c = GetParam();
    // Replaces the three default devices with one device per footprint.
    line.devices.clear();
    for (std::size_t i = 0; i < c.footprints.size(); ++i)
        line.devices.push_back({"0001:0000000" + std::to_string(i + 1), "Acme", "Par", 1, c.footprints[i], 1, 1});
    RdmDialog& d = discovered({.start = c.start, .length = c.channels, .count = c.labels});
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::CheckColumn), c.check);

    // Counts address requests, which are those starting with "set ".
    const auto sets = [&] {
        std::size_t n = 0;
        for (const std::string& request : line.requests())
            n += request.rfind("set ", 0) == 0 ? 1 : 0;
        return n;
    };
    // A case with warnings is first refused: the question is asked, nothing is sent and the status
    // says so.
    if (c.question) {
        answer = false;
        click(d.assignButton);
        ASSERT_TRUE(settle(d));
        EXPECT_EQ(questions, Texts{c.question});
        EXPECT_EQ(status(d), "Nothing assigned");
        EXPECT_EQ(sets(), 0u);
        answer = true;
    }
    click(d.assignButton);
    ASSERT_TRUE(settle(d));
    // A warning case asks twice, once refused and once accepted; other cases never ask.
    EXPECT_EQ(questions.size(), c.question ? 2u : 0u);
    const auto withChannels = std::count_if(c.footprints.begin(), c.footprints.end(), [](int f) { return f > 0; });
    // Every device with channels gets a set request even when its row warns; devices without
    // channels get none.
    EXPECT_EQ(sets(), static_cast<std::size_t>(withChannels));
    // The warnings stay beside the outcomes.
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::CheckColumn), c.check);
}

// Each instance takes its case's name.
INSTANTIATE_TEST_SUITE_P(Plans, RdmDialogWarningTest, ::testing::ValuesIn(kWarningCases),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

// The window's picture button opens the dialog on the plan its bars hold.
class RdmButtonTest : public FormFixture {
protected:
    tests::ScriptedLine line;  // outlives the window, which holds its factory
};

TEST_F(RdmButtonTest, opensTheDialogWithTheWindowsPlan)
{
    line.devices = {kSpot, kWash, kSensor};
    // Set before createForm, so that the window built there gets its bus from the scripted line.
    makeRdmBus = line.factory();
    window::TFormMain& f = createForm();
    f.show();
    // Start 200, 12 channels and 1 label: the plan the dialog must show.
    f.ScrollBarStartDmx->setPosition(200);
    f.ScrollBarLengDMX->setPosition(12);
    f.ScrollBarNombers->setPosition(1);

    click(f.SpeedButtonRdm);
    // The dialog is the form's only QDialog child.
    auto* d = dynamic_cast<RdmDialog*>(f.findChild<QDialog*>());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // Window modal: it blocks the form while the test itself keeps running.
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(settle(*d));
    EXPECT_EQ(d->planLine->text(), "Plan: from 200, 12 channels per device, 1 label");
    d->universeBox->setCurrentIndex(1);
    click(d->discoverButton);
    ASSERT_TRUE(settle(*d));
    // 200, then 200 + 12 = 212, and the sensor takes no place.
    EXPECT_EQ(column(d->deviceTable, RdmDeviceModel::PlanColumn), (Texts{"200", "212", "-"}));
    // The plan has one label, so the second device with channels gets none.
    EXPECT_EQ(column(d->deviceTable, RdmDeviceModel::CheckColumn), (Texts{"", "no label (1 in the plan)", ""}));

    click(d->closeButton);
    // Once closed, the dialog disappears from the form's children; this waits for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.findChild<QDialog*>() == nullptr; }));
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    EXPECT_TRUE(errorBoxes.texts.empty());
}

}  // namespace
