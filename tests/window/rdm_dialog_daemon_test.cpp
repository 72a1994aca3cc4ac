/*
 * Drives the RDM addressing dialog and the rig window's RDM dialog against a private olad whose
 * dummy port on universe 3 carries OLA's RDM responders, so each click ends as real RDM traffic. A
 * test opens a dialog, clicks a button and waits in settle until the request running on the thread
 * pool has ended. It then compares table columns and the status line, and reads back what the
 * devices hold with tests::rdmGet. Teardown order matters: the dialog goes first, then the pool is
 * drained, and only then does the daemon fixture's own teardown run.
 */
#include "support/error_boxes.h"
#include "support/olad_fixture.h"
#include "support/rdm_dialog_driver.h"

#include "rdm/ola_bus.h"
#include "support/temp_dir.h"
#include "window/rdm/rdm_dialog.h"
#include "window/rig/rig_rdm_dialog.h"
#include "window/rig/rig_rdm_model.h"
#include "window/rig/rig_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using tests::click;
using tests::clickRow;
using tests::column;
using tests::Texts;
using window::RdmDeviceModel;
using window::RdmDialog;
using namespace std::chrono_literals;

// Connection timeout for every bus the tests build on the private daemon's port.
constexpr auto kTimeout = 3s;
constexpr int kSettleMs = 15000;  // discovery of the dummy line plus every device's details

// Waits up to kSettleMs for the dialog's running request to end; false on timeout, which the
// callers assert on.
bool settle(const RdmDialog& dialog)
{
    return tests::settle(dialog, kSettleMs);
}

// The dialog on a private olad whose dummy port, patched to universe 3,
// carries OLA's own RDM responders.
class RdmDialogDaemonTest : public tests::OladTest {
protected:
    // The dialog is destroyed first, then the pool is drained so that no worker still uses a bus
    // when the daemon fixture's teardown runs.
    void TearDown() override
    {
        dialog.reset();
        QThreadPool::globalInstance()->waitForDone();
        tests::OladTest::TearDown();
    }

    // Each bus the dialog asks for is a fresh connection to the private daemon. After showing, the
    // opening request must settle, but a timeout is only recorded with EXPECT, so the caller still
    // gets the dialog.
    RdmDialog& open(const sheet::SheetParams& plan)
    {
        dialog = std::make_unique<RdmDialog>(
            window::RdmDialogEnvironment{.makeBus = [] { return rdm::connectToOlad(kTimeout, tests::kOladPort); }},
            plan);
        dialog->show();
        EXPECT_TRUE(settle(*dialog));
        return *dialog;
    }

    // Collects every error box raised during the test; each test expects it to stay empty, since
    // failures belong on the status line.
    tests::ErrorBoxes errorBoxes;
    std::unique_ptr<RdmDialog> dialog;
};

TEST_F(RdmDialogDaemonTest, discoverIdentifyOrderAndAssignOnTheDummyLine)
{
    // 100, 120, 140, ...: 20 channels per device, room for every footprint.
    RdmDialog& d = open({.start = 100, .length = 20, .count = 10});
    // Only the dummy port is patched, so universe 3 is the single choice and is already selected.
    ASSERT_EQ(d.universeBox->count(), 1);
    EXPECT_EQ(d.universeBox->currentText(), "3");

    click(d.discoverButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.statusLine->text(), "6 devices found on universe 3");
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::UidColumn),
        (Texts{"7a70:ffffff00", "7a70:ffffff01", "7a70:ffffff02", "7a70:ffffff03", "7a70:ffffff04", "7a70:ffffff05"}));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::ModelColumn),
        (Texts{"Dummy Model", "OLA Dimmer", "OLA Moving Light", "OLA E1.37-1 Dimmer", "OLA Sensor Device",
            "OLA Network Device"}));
    // Footprints are as the responders report them; they decide which devices get a plan address,
    // and the devices with 0 show "-" as their address.
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::FootprintColumn), (Texts{"5", "0", "17", "12", "0", "0"}));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::AddressColumn), (Texts{"1", "-", "1", "1", "-", "-"}));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::PersonalityColumn),
        (Texts{"2 of 4", "1 of 1", "1 of 4", "1 of 1", "1 of 1", "1 of 1"}));

    // The moving light flashes.
    clickRow(d, 2);
    // Identify switches the selected moving light on, and the daemon confirms it directly from the
    // device.
    click(d.identifyButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "identify_device"), "Identify State: true\n");
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::IdentifyColumn), (Texts{"", "", "On", "", "", ""}));

    // Line order: the moving light and the advanced dimmer before the dimmer.
    click(d.upButton);
    // After the first Up the moving light is row 1 and the dimmer row 2, so row 3 is the E1.37-1
    // dimmer, which Up lifts above the dimmer.
    clickRow(d, 3);
    click(d.upButton);
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::UidColumn),
        (Texts{"7a70:ffffff00", "7a70:ffffff02", "7a70:ffffff03", "7a70:ffffff01", "7a70:ffffff04", "7a70:ffffff05"}));
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::CheckColumn), (Texts{"", "", "", "", "", ""}));
    // Plan addresses 100, 120 and 140 go to the devices with channels in table order. The dimmer
    // with footprint 0 gets none even though it sits fourth. Check stays empty because 5, 17 and
    // 12 channels each fit in 20, and three labels fit in 10.
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::PlanColumn), (Texts{"100", "120", "140", "-", "-", "-"}));

    click(d.assignButton);
    ASSERT_TRUE(settle(d));
    // The devices without channels have no start address: they are left alone.
    EXPECT_EQ(column(d.deviceTable, RdmDeviceModel::OutcomeColumn),
        (Texts{"Verified", "Verified", "Verified", "no DMX address", "no DMX address", "no DMX address"}));
    // Only the three devices that had a plan address count in the total.
    EXPECT_EQ(d.statusLine->text(), "3 of 3 addresses verified");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff00", "dmx_start_address"), "DMX Address: 100\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_start_address"), "DMX Address: 120\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff03", "dmx_start_address"), "DMX Address: 140\n");

    // Closing leaves nothing flashing.
    click(d.closeButton);
    // Switching off on close runs on a worker, so the pool is drained before the daemon is asked.
    QThreadPool::globalInstance()->waitForDone(kSettleMs);
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "identify_device"), "Identify State: false\n");
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmDialogDaemonTest, stoppedDaemonIsOneLineInTheDialog)
{
    RdmDialog& d = open({.start = 1, .length = 8, .count = 10});
    ASSERT_EQ(d.universeBox->count(), 1);
    // The daemon stops after the dialog has listed its universes, so Discover is the first request
    // to fail.
    stopDaemon();

    click(d.discoverButton);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d.statusLine->text(), "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3");
    // Discover stays enabled so that it can be pressed again once olad is back.
    EXPECT_TRUE(d.discoverButton->isEnabled());
    EXPECT_TRUE(errorBoxes.texts.empty());
}

// The rig window's "Address by RDM…" on the same line: OLA's dummy device
// lists DEVICE_LABEL but only to be read, and answers a new label with the
// NACK "Unsupported command class".
class RigRdmDaemonTest : public tests::OladTest {
protected:
    // No dialog is kept here, because the rig window's dialog lives only inside runRdmDialog, but
    // its workers may still be running.
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        tests::OladTest::TearDown();
    }

    tests::ErrorBoxes errorBoxes;
    // Holds the show file and the settings file for the rig window.
    tests::TempDir dir;
};

TEST_F(RigRdmDaemonTest, aDeviceThatDoesNotLetItsLabelBeSetIsNoFailure)
{
    // Two fixtures on universe 3: the moving light at 100 and the dummy at 200.
    tests::writeFile(dir.path() / "show.csv", "Fixture,Name,Type,Universe,Address,Channels\r\n"
                                              "1,Spot A,OLA Moving Light,3,100,5\r\n"
                                              "2,Dummy,Dummy Model,3,200,5\r\n");
    const stock::Catalogue catalogue;
    Texts labels;
    Texts addresses;
    std::string status;
    // The rig window calls runRdmDialog to run the dialog. The callback settles it, assigns,
    // copies the results into the locals above and accepts, all before the click on rdmButton
    // returns.
    window::RigWindow rig({.settingsFile = dir.path() / "Tessarund.ini",
        .catalogue = [&]() -> const stock::Catalogue& { return catalogue; },
        .currentRun = [] { return window::RunToAdd{}; },
        .makeRdmBus = [] { return rdm::connectToOlad(kTimeout, tests::kOladPort); },
        .runRdmDialog =
            [&](window::RigRdmDialog& d) {
                d.show();
                // An ASSERT inside the lambda only leaves the lambda; the labels then stay empty
                // and the ASSERT_GE below fails.
                ASSERT_TRUE(tests::settle(d, kSettleMs));
                // Answers any confirmation with yes, so no box waits for a user.
                d.confirmAssign = [](QWidget*, const QString&) { return true; };
                click(d.assignButton);
                ASSERT_TRUE(tests::settle(d, kSettleMs));
                labels = column(d.table, window::RigRdmModel::LabelColumn);
                addresses = column(d.table, window::RigRdmModel::AddressResultColumn);
                status = d.statusLine->text().toStdString();
                d.accept();
            }});
    rig.openFile(dir.path() / "show.csv");
    click(rig.rdmButton);

    // The first two rows are the two fixtures of the show file.
    ASSERT_GE(labels.size(), 2u);
    // The dummy's label NACK reads as "not supported" rather than as a failure, so its address
    // still counts in the status line.
    EXPECT_EQ(Texts(labels.begin(), labels.begin() + 2),
        (Texts{"Verified", "not supported: this device does not let its label be set"}));
    EXPECT_EQ(Texts(addresses.begin(), addresses.begin() + 2), (Texts{"Verified", "Verified"}));
    EXPECT_EQ(status, "2 of 2 fixtures set and verified");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff00", "dmx_start_address"), "DMX Address: 200\n");
    // The dummy took its new address while its label stays as the device reported it.
    EXPECT_EQ(tests::rdmGet("7a70:ffffff00", "device_label"), "Dummy RDM Device\n");
    EXPECT_TRUE(errorBoxes.texts.empty());
}

}  // namespace
