#include "form_fixture.h"
#include "support/error_boxes.h"
#include "support/scripted_line.h"

#include "platform/scroll_bar.h"
#include "window/rdm_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using window::RdmDialog;
using Texts = std::vector<std::string>;

constexpr int kSettleMs = 5000;

const rdm::Device kSpot{"0001:00000001", "Acme", "Spot 150", 1, 8, 2, 3};
const rdm::Device kWash{"0001:00000002", "Acme", "Wash 60", 17, 6, 1, 1};
const rdm::Device kSensor{"7a70:00000010", "", "", 0, 0, 0, 0};

// Start 101, 8 channels per device, 10 labels.
const sheet::SheetParams kPlan{.start = 101, .length = 8, .count = 10};

const std::string kNoDaemon = "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3";

bool settle(const RdmDialog& dialog)
{
    return QTest::qWaitFor([&] { return !dialog.busy(); }, kSettleMs);
}

Texts column(const QTableWidget* table, int column)
{
    Texts texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.push_back(table->item(row, column) ? table->item(row, column)->text().toStdString() : "(no item)");
    return texts;
}

QPoint rowCentre(const QTableWidget* table, int row)
{
    return table->visualItemRect(table->item(row, RdmDialog::UidColumn)).center();
}

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickRow(RdmDialog& dialog, int row)
{
    QTest::mouseClick(dialog.deviceTable->viewport(), Qt::LeftButton, {}, rowCentre(dialog.deviceTable, row));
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

    void TearDown() override
    {
        line.release();
        dialog.reset();
        // Workers started by the dialog still use the line.
        QThreadPool::globalInstance()->waitForDone();
    }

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
    Texts questions;
    bool answer = true;
    std::unique_ptr<RdmDialog> dialog;
};

TEST_F(RdmDialogTest, discoverFillsTheTableInUidOrderWithThePlan)
{
    RdmDialog& d = open();
    EXPECT_EQ(d.windowTitle(), "Address by RDM");
    ASSERT_EQ(d.universeBox->count(), 2);
    EXPECT_EQ(d.universeBox->itemText(0), "1");
    EXPECT_EQ(d.universeBox->itemText(1), "3");
    EXPECT_EQ(status(d), "Pick a universe and press Discover");
    EXPECT_EQ(d.planLine->text(), "Plan: from 101, 8 channels per device, 10 labels");

    d.universeBox->setCurrentIndex(1);
    click(d.discoverButton);
    ASSERT_TRUE(settle(d));

    const QTableWidget* table = d.deviceTable;
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(column(table, RdmDialog::UidColumn), (Texts{"0001:00000001", "0001:00000002", "7a70:00000010"}));
    EXPECT_EQ(column(table, RdmDialog::ManufacturerColumn), (Texts{"Acme", "Acme", "-"}));
    EXPECT_EQ(column(table, RdmDialog::ModelColumn), (Texts{"Spot 150", "Wash 60", "-"}));
    EXPECT_EQ(column(table, RdmDialog::AddressColumn), (Texts{"1", "17", "-"}));
    EXPECT_EQ(column(table, RdmDialog::FootprintColumn), (Texts{"8", "6", "0"}));
    EXPECT_EQ(column(table, RdmDialog::PersonalityColumn), (Texts{"2 of 3", "1 of 1", "-"}));
    EXPECT_EQ(column(table, RdmDialog::IdentifyColumn), (Texts{"", "", ""}));
    EXPECT_EQ(column(table, RdmDialog::PlanColumn), (Texts{"101", "109", "117"}));
    EXPECT_EQ(column(table, RdmDialog::CheckColumn), (Texts{"", "", ""}));
    EXPECT_EQ(column(table, RdmDialog::OutcomeColumn), (Texts{"", "", ""}));
    EXPECT_EQ(status(d), "3 devices found on universe 3");
    EXPECT_EQ(line.requests(), (Texts{"universes", "discover 3"}));

    // An empty universe empties the table.
    d.universeBox->setCurrentIndex(0);
    click(d.discoverButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(status(d), "No RDM device answered on universe 1");
    EXPECT_FALSE(d.assignButton->isEnabled());
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, identifyTogglesTheSelectedDeviceAndShowsItsRow)
{
    RdmDialog& d = discovered();
    ASSERT_TRUE(identifyRow(d, 1));
    EXPECT_TRUE(line.identifying(kWash.uid));
    EXPECT_EQ(column(d.deviceTable, RdmDialog::IdentifyColumn), (Texts{"", "On", ""}));
    EXPECT_EQ(status(d), "Identify on for 0001:00000002");

    // A second device may flash at the same time.
    ASSERT_TRUE(identifyRow(d, 0));
    EXPECT_EQ(column(d.deviceTable, RdmDialog::IdentifyColumn), (Texts{"On", "On", ""}));

    ASSERT_TRUE(identifyRow(d, 1));
    EXPECT_FALSE(line.identifying(kWash.uid));
    EXPECT_TRUE(line.identifying(kSpot.uid));
    EXPECT_EQ(column(d.deviceTable, RdmDialog::IdentifyColumn), (Texts{"On", "", ""}));
    EXPECT_EQ(status(d), "Identify off for 0001:00000002");

    // A device that refuses keeps its row as it was and says why.
    line.identifyRefusals[kSensor.uid] = "Unknown PID";
    ASSERT_TRUE(identifyRow(d, 2));
    EXPECT_EQ(column(d.deviceTable, RdmDialog::IdentifyColumn), (Texts{"On", "", ""}));
    EXPECT_EQ(status(d), "IDENTIFY_DEVICE for 7a70:00000010 failed: Unknown PID");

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
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    EXPECT_FALSE(line.identifying(kSpot.uid));
    EXPECT_EQ(line.requests().back(), "identify 0001:00000001 off");
}

TEST_F(RdmDialogTest, reorderedRowsGetThePlanAddressesInTheirNewOrder)
{
    RdmDialog& d = discovered();
    QTableWidget* table = d.deviceTable;

    clickRow(d, 0);
    EXPECT_FALSE(d.upButton->isEnabled());
    EXPECT_TRUE(d.downButton->isEnabled());
    clickRow(d, 2);
    EXPECT_TRUE(d.upButton->isEnabled());
    EXPECT_FALSE(d.downButton->isEnabled());

    click(d.upButton);  // sensor above wash
    EXPECT_EQ(column(table, RdmDialog::UidColumn), (Texts{kSpot.uid, kSensor.uid, kWash.uid}));
    EXPECT_EQ(d.deviceTable->currentRow(), 1);

    // Drag the spot from the top to the bottom: it passes each row on the way.
    QWidget* viewport = table->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(table, 0));
    QTest::mouseMove(viewport, rowCentre(table, 1));
    EXPECT_EQ(column(table, RdmDialog::UidColumn), (Texts{kSensor.uid, kSpot.uid, kWash.uid}));
    QTest::mouseMove(viewport, rowCentre(table, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(table, 2));
    EXPECT_EQ(column(table, RdmDialog::UidColumn), (Texts{kSensor.uid, kWash.uid, kSpot.uid}));
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(column(table, RdmDialog::PlanColumn), (Texts{"101", "109", "117"}));

    click(d.downButton);  // already last: nothing moves
    click(d.assignButton);
    ASSERT_TRUE(settle(d));

    const Texts requests = line.requests();
    EXPECT_EQ(Texts(requests.begin() + 2, requests.end()),
        (Texts{"set 7a70:00000010 101", "set 0001:00000002 109", "set 0001:00000001 117"}));
    EXPECT_EQ(column(table, RdmDialog::OutcomeColumn), (Texts{"Verified", "Verified", "Verified"}));
    EXPECT_EQ(column(table, RdmDialog::AddressColumn), (Texts{"101", "109", "117"}));
    EXPECT_EQ(status(d), "3 of 3 addresses verified");
    EXPECT_TRUE(questions.empty());

    // A new order makes the outcomes stale.
    clickRow(d, 1);
    click(d.upButton);
    EXPECT_EQ(column(table, RdmDialog::OutcomeColumn), (Texts{"", "", ""}));
}

TEST_F(RdmDialogTest, aRefusingDeviceShowsItsReasonAndTheOthersAreStillAssigned)
{
    line.addressRefusals[kSpot.uid] = "Data out of range";
    line.silent.insert(kWash.uid);
    RdmDialog& d = discovered();
    click(d.assignButton);
    ASSERT_TRUE(settle(d));

    EXPECT_EQ(column(d.deviceTable, RdmDialog::OutcomeColumn),
        (Texts{"Refused: Data out of range", "No answer", "Verified"}));
    EXPECT_EQ(d.deviceTable->item(1, RdmDialog::OutcomeColumn)->toolTip(), "Request timed out");
    // Only the verified device's address is known to have changed.
    EXPECT_EQ(column(d.deviceTable, RdmDialog::AddressColumn), (Texts{"1", "17", "117"}));
    EXPECT_EQ(status(d), "1 of 3 addresses verified");
    const Texts requests = line.requests();
    EXPECT_EQ(Texts(requests.begin() + 2, requests.end()),
        (Texts{"set 0001:00000001 101", "set 0001:00000002 109", "set 7a70:00000010 117"}));
}

TEST_F(RdmDialogTest, noDaemonAtOpeningIsOneLineAndRefreshFindsItLater)
{
    line.setUnreachable(kNoDaemon);
    RdmDialog& d = open();
    EXPECT_EQ(status(d), kNoDaemon);
    EXPECT_EQ(d.universeBox->count(), 0);
    EXPECT_FALSE(d.discoverButton->isEnabled());
    EXPECT_TRUE(d.refreshButton->isEnabled());

    line.setUnreachable("");
    click(d.refreshButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.universeBox->count(), 2);
    EXPECT_TRUE(d.discoverButton->isEnabled());
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogTest, daemonGoneLaterIsOneLineAndTheRowsStay)
{
    const struct {
        const char* name;
        QPushButton* RdmDialog::*button;
    } actions[] = {
        {"refresh", &RdmDialog::refreshButton},
        {"discover", &RdmDialog::discoverButton},
        {"identify", &RdmDialog::identifyButton},
        {"assign", &RdmDialog::assignButton},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        line.setUnreachable("");
        RdmDialog& d = discovered();
        line.setUnreachable(kNoDaemon);
        click(d.*action.button);
        ASSERT_TRUE(settle(d));
        EXPECT_EQ(status(d), kNoDaemon);
        EXPECT_EQ(column(d.deviceTable, RdmDialog::UidColumn), (Texts{kSpot.uid, kWash.uid, kSensor.uid}));
        EXPECT_EQ(column(d.deviceTable, RdmDialog::IdentifyColumn), (Texts{"", "", ""}));
        EXPECT_EQ(column(d.deviceTable, RdmDialog::OutcomeColumn), (Texts{"", "", ""}));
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
    line.holdDiscovery();
    click(d.discoverButton);

    // The click has returned while discovery still waits on the line.
    EXPECT_TRUE(d.busy());
    EXPECT_EQ(status(d), "Discovering the RDM devices on universe 3…");
    for (QWidget* control : std::initializer_list<QWidget*>{d.universeBox, d.refreshButton, d.discoverButton,
             d.identifyButton, d.upButton, d.downButton, d.assignButton})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_TRUE(d.closeButton->isEnabled());

    line.release();
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.deviceTable->rowCount(), 3);
    EXPECT_TRUE(d.discoverButton->isEnabled());
    EXPECT_TRUE(d.assignButton->isEnabled());
    for (const std::thread::id thread : line.requestThreads())
        EXPECT_NE(thread, std::this_thread::get_id());

    // Closed and gone while a request still runs: its reply is dropped.
    line.holdDiscovery();
    click(d.discoverButton);
    click(d.closeButton);
    EXPECT_FALSE(d.isVisible());
    dialog.reset();
    line.release();
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    QTest::qWait(10);
    EXPECT_TRUE(errorBoxes.texts.empty());
}

// Warnings before an assignment: the Check column's text for each row, and
// the confirmation asked when any row has one.
struct WarningCase {
    const char* name;
    int start, channels, labels;
    std::vector<int> footprints;  // one device per entry
    Texts check;
    const char* question;  // nullptr: no question
};

const WarningCase kWarningCases[] = {
    {"allFit", 1, 8, 3, {8, 6, 0}, {"", "", ""}, nullptr},
    {"footprintWiderThanChannelsOverlapsTheNext", 1, 8, 10, {12, 8, 12},
        {"overlaps the next device (12 channels, 8 per device)", "", ""},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    // 497..504, 505..512, 513..520.
    {"lastChannelPast512", 497, 8, 10, {8, 8, 8}, {"", "", "ends on channel 520, past 512"},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    {"moreDevicesThanLabels", 1, 8, 2, {8, 8, 8}, {"", "", "no label (2 in the plan)"},
        "1 device has warnings (see the Check column). Assign the plan's addresses anyway?"},
    // 497..512 runs over the next; the last device has no channels, yet its
    // address 513 is past the line.
    {"everyWarning", 497, 8, 1, {16, 8, 0},
        {"overlaps the next device (16 channels, 8 per device)", "no label (1 in the plan)",
            "ends on channel 513, past 512; no label (1 in the plan)"},
        "3 devices have warnings (see the Check column). Assign the plan's addresses anyway?"},
};

void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.name;
}

class RdmDialogWarningTest : public RdmDialogTest, public ::testing::WithParamInterface<WarningCase> { };

TEST_P(RdmDialogWarningTest, warningsShowOnTheRowsAndAssigningThemIsAChoice)
{
    const WarningCase& c = GetParam();
    line.devices.clear();
    for (std::size_t i = 0; i < c.footprints.size(); ++i)
        line.devices.push_back({"0001:0000000" + std::to_string(i + 1), "Acme", "Par", 1, c.footprints[i], 1, 1});
    RdmDialog& d = discovered({.start = c.start, .length = c.channels, .count = c.labels});
    EXPECT_EQ(column(d.deviceTable, RdmDialog::CheckColumn), c.check);

    const auto sets = [&] {
        std::size_t n = 0;
        for (const std::string& request : line.requests())
            n += request.rfind("set ", 0) == 0 ? 1 : 0;
        return n;
    };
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
    EXPECT_EQ(questions.size(), c.question ? 2u : 0u);
    EXPECT_EQ(sets(), c.footprints.size());
    // The warnings stay beside the outcomes.
    EXPECT_EQ(column(d.deviceTable, RdmDialog::CheckColumn), c.check);
}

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
    makeRdmBus = line.factory();
    window::TFormMain& f = createForm();
    f.show();
    f.ScrollBarStartDmx->setPosition(200);
    f.ScrollBarLengDMX->setPosition(12);
    f.ScrollBarNombers->setPosition(2);

    click(f.SpeedButtonRdm);
    auto* d = dynamic_cast<RdmDialog*>(f.findChild<QDialog*>());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(settle(*d));
    EXPECT_EQ(d->planLine->text(), "Plan: from 200, 12 channels per device, 2 labels");
    d->universeBox->setCurrentIndex(1);
    click(d->discoverButton);
    ASSERT_TRUE(settle(*d));
    EXPECT_EQ(column(d->deviceTable, RdmDialog::PlanColumn), (Texts{"200", "212", "224"}));
    EXPECT_EQ(column(d->deviceTable, RdmDialog::CheckColumn), (Texts{"", "", "no label (2 in the plan)"}));

    click(d->closeButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.findChild<QDialog*>() == nullptr; }));
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    EXPECT_TRUE(errorBoxes.texts.empty());
}

}  // namespace
