/*
 * Tests the rig window's RDM dialog against a scripted line holding four devices, with the rig
 * written to a scratch folder. The window passes the dialog to runRdmDialog, which calls drive. So
 * each test's checks on the open dialog run inside that lambda after rdmButton is clicked, and its
 * checks on the rig run once the dialog has closed. tests::settle waits for the dialog's requests
 * to finish. holdDiscovery with release keeps a discovery running while the busy dialog is
 * checked.
 */
#include "window/rig/rig_rdm_dialog.h"

#include "form_fixture.h"
#include "support/error_boxes.h"
#include "support/rdm_dialog_driver.h"
#include "support/scripted_line.h"
#include "support/temp_dir.h"
#include "window/rig/rig_model.h"
#include "window/rig/rig_window.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// "Address by RDM…" of the rig window on a scripted line.

namespace {

using tests::click;
using tests::column;
using tests::Texts;
using window::RigRdmDialog;
using window::RigRdmModel;

constexpr int kSettleMs = 5000;

rdm::Device light(const std::string& uid, const std::string& model)
{
    return {uid, "Acme", model, 1, 17, 1, 4};
}

// Every device offers both personalities; the report names personality 2 "Basic (5 channels)", so
// Assign puts the 5-channel spots on 2 and the 17-channel wash on 1.
const std::vector<rdm::Personality> kPersonalities = {{1, 17, "Full"}, {2, 5, "Basic"}};

// Universe 3 holds the devices; universe 1 is listed and empty; the rig's
// universe 2 is not in OLA.
const std::string kRig = "Fixture,Name,Type,Universe,Address,Channels,RDM UID\r\n"
                         "1,Spot B,Spot 150,3,40,5,\r\n"
                         "2,Spot A,Spot 150,3,20,5,\r\n"
                         "3,Wash,Wash 60,3,60,17,0001:00000003\r\n"
                         "4,Far,Spot 150,2,1,5,\r\n";

// window_ is declared last, so it is destroyed before the line, the folder and the catalogue its
// environment refers to.
class RigRdmDialogTest : public ::testing::Test {
protected:
    RigRdmDialogTest()
    {
        // All four devices are on the line before a test starts; a test that wants none clears
        // line.devices before it opens the rig.
        line.devices = {light("0001:00000001", "Spot 150"), light("0001:00000002", "Spot 150"),
            light("0001:00000003", "Wash 60"), light("0001:00000004", "Spot 150")};
        for (const rdm::Device& device : line.devices) {
            line.personalities[device.uid] = kPersonalities;
            line.labelled.insert(device.uid);
        }
        tests::writeFile(dir.path() / "show.csv", kRig);
    }

    // Only the RDM entries are set: runRdmDialog hands the dialog to drive, so drive must be set
    // before rdmButton is clicked, and Save report writes to reportPath.
    window::RigWindow& openRig()
    {
        window_ = std::make_unique<window::RigWindow>(window::RigWindowEnvironment{
            .settingsFile = dir.path() / "Tessarund.ini",
            .catalogue = [this]() -> const stock::Catalogue& { return catalogue_; },
            .currentRun = [] { return window::RunToAdd{}; },
            .makeRdmBus = line.factory(),
            .chooseReportPath = [this](QWidget*, const std::filesystem::path&) { return reportPath; },
            .runRdmDialog = [this](RigRdmDialog& dialog) { drive(dialog); },
        });
        window_->openFile(dir.path() / "show.csv");
        return *window_;
    }

    std::function<void(RigRdmDialog&)> drive;
    tests::ScriptedLine line;
    tests::TempDir dir;
    std::optional<std::filesystem::path> reportPath;
    tests::ErrorBoxes errorBoxes;

private:
    stock::Catalogue catalogue_;
    std::unique_ptr<window::RigWindow> window_;
};

TEST_F(RigRdmDialogTest, pairsReordersAssignsAndTheRigKeepsTheUidsUnsaved)
{
    reportPath = dir.path() / "report.csv";
    drive = [&](RigRdmDialog& d) {
        ASSERT_TRUE(tests::settle(d, kSettleMs));
        // By universe and address; the device left over at the end.
        EXPECT_EQ(column(d.table, RigRdmModel::NameColumn), (Texts{"Far", "Spot A", "Spot B", "Wash", ""}));
        EXPECT_EQ(column(d.table, RigRdmModel::UidColumn),
            (Texts{"", "0001:00000001", "0001:00000002", "0001:00000003", "0001:00000004"}));
        // Spot A at address 20 and Spot B at 40 take devices 1 and 2 in address order, the wash
        // keeps the UID the rig already holds, and device 4 is a Spot 150 with no Spot left for
        // it.
        EXPECT_EQ(column(d.table, RigRdmModel::PairingColumn),
            (Texts{"not paired: OLA has no universe 2", "by order", "by order", "by UID",
                "not paired: no fixture of its model left on universe 3"}));
        EXPECT_FALSE(d.saveReportButton->isEnabled());

        // Spot A's device goes down to Spot B, whose device moves up.
        d.table->selectRow(1);
        EXPECT_FALSE(d.upButton->isEnabled());
        click(d.downButton);
        EXPECT_EQ(column(d.table, RigRdmModel::UidColumn),
            (Texts{"", "0001:00000002", "0001:00000001", "0001:00000003", "0001:00000004"}));
        // The wash is paired by UID and stays; a drag onto it moves nothing.
        d.table->selectRow(3);
        EXPECT_FALSE(d.upButton->isEnabled());
        // The returned QMimeData is owned here since no drag takes it; it carries row 1, which
        // after the down move holds device 0001:00000002.
        const std::unique_ptr<QMimeData> dragged(d.model->mimeData({d.model->index(1, 0)}));
        EXPECT_FALSE(d.model->dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, d.model->index(3, 0)));
        // Dropped on Spot B's row, Spot A's device goes back there.
        EXPECT_TRUE(d.model->dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, d.model->index(2, 0)));
        EXPECT_EQ(column(d.table, RigRdmModel::UidColumn),
            (Texts{"", "0001:00000001", "0001:00000002", "0001:00000003", "0001:00000004"}));
        // Up swaps the spots again, leaving Spot A with 0001:00000002 and Spot B with
        // 0001:00000001, the order the label check and the rig's RDM UID column expect.
        d.table->selectRow(2);
        click(d.upButton);

        // "Far" has no device: Assign says so and asks first; No sends nothing.
        std::string question;
        d.confirmAssign = [&](QWidget*, const QString& text) {
            question = text.toStdString();
            return false;
        };
        // Counted before the refused Assign; an equal count afterwards shows no request went out.
        const std::size_t requestsBefore = line.requests().size();
        click(d.assignButton);
        EXPECT_EQ(question,
            "Assign gives the devices of 3 of 4 fixtures their fixture's personality, address and name, each read "
            "back.\n1 fixture has no device and is left as it is.\n\nGo ahead?");
        EXPECT_FALSE(d.busy());
        EXPECT_EQ(line.requests().size(), requestsBefore);
        d.confirmAssign = [](QWidget*, const QString&) { return true; };
        click(d.assignButton);
        ASSERT_TRUE(tests::settle(d, kSettleMs));
        // The personality chosen has the rig's channel count: 5 for each spot gives 2 Basic, and
        // 17 for the wash gives 1 Full.
        EXPECT_EQ(column(d.table, RigRdmModel::PersonalityColumn),
            (Texts{"", "2 Basic: Verified", "2 Basic: Verified", "1 Full: Verified", ""}));
        EXPECT_EQ(
            column(d.table, RigRdmModel::AddressResultColumn), (Texts{"", "Verified", "Verified", "Verified", ""}));
        EXPECT_EQ(d.statusLine->text().toStdString(), "3 of 3 fixtures set and verified");
        EXPECT_EQ(line.label("0001:00000002"), "Spot A");

        click(d.saveReportButton);
        d.accept();
    };
    window::RigWindow& rig = openRig();
    click(rig.rdmButton);

    // The rig lists its own order, Spot B, Spot A, Wash, Far; it is modified, but show.csv on disk
    // still holds kRig.
    EXPECT_TRUE(errorBoxes.texts.empty());
    EXPECT_EQ(
        column(rig.table, window::RigModel::RdmUid), (Texts{"0001:00000001", "0001:00000002", "0001:00000003", ""}));
    EXPECT_TRUE(rig.model().modified());
    EXPECT_TRUE(rig.windowTitle().endsWith(" *"));
    EXPECT_EQ(tests::readFile(dir.path() / "show.csv"), kRig);
    // The UIDs were stored as one step of the rig's history.
    click(rig.undoButton);
    // Undo leaves only the wash's UID read from the file and returns to the saved state.
    EXPECT_EQ(column(rig.table, window::RigModel::RdmUid), (Texts{"", "", "0001:00000003", ""}));
    EXPECT_FALSE(rig.model().modified());
    click(rig.redoButton);
    EXPECT_EQ(
        column(rig.table, window::RigModel::RdmUid), (Texts{"0001:00000001", "0001:00000002", "0001:00000003", ""}));
    // Takes the text between the first and second CRLF: the report's first data row, device
    // 0001:00000001 paired with Spot B at universe 3, address 40.
    const std::string report = tests::readFile(*reportPath);
    EXPECT_EQ(
        report.substr(report.find("\r\n") + 2, report.find("\r\n", report.find("\r\n") + 2) - report.find("\r\n") - 2),
        "0001:00000001,Acme,Spot 150,1,Spot B,3,40,5,2: Basic (5 channels),Spot B,by order,Verified,Verified,Verified");
}

TEST_F(RigRdmDialogTest, theUidColumnFitsAUidWithNoDeviceFound)
{
    // With no device found, the dialog still lists the wash's UID from the rig, and the column
    // must fit it.
    line.devices.clear();
    int width = 0;
    int uid = 0;
    drive = [&](RigRdmDialog& d) {
        ASSERT_TRUE(tests::settle(d, kSettleMs));
        d.show();
        width = d.table->columnWidth(RigRdmModel::UidColumn);
        uid = d.table->fontMetrics().horizontalAdvance(QStringLiteral("0001:00000003"));
        d.accept();
    };
    click(openRig().rdmButton);
    EXPECT_GT(width, uid);
}

TEST_F(RigRdmDialogTest, requestsRunOffTheGuiThreadAndIdentifyEndsWithTheDialog)
{
    line.holdDiscovery();
    drive = [&](RigRdmDialog& d) {
        EXPECT_TRUE(d.busy());
        // Only the rig's universes are asked; universe 1 is on the line but holds no fixture.
        EXPECT_EQ(d.statusLine->text().toStdString(), "Discovering the RDM devices on universes 2, 3…");
        for (QWidget* control :
            std::initializer_list<QWidget*>{d.discoverButton, d.identifyButton, d.assignButton, d.upButton})
            EXPECT_FALSE(control->isEnabled());
        line.release();
        ASSERT_TRUE(tests::settle(d, kSettleMs));
        // Universe 2 is not on the line, and Far on it is the one unpaired fixture.
        EXPECT_EQ(d.statusLine->text().toStdString(), "4 devices found on 1 of 2 universes; 3 of 4 fixtures paired");

        // While a request runs, Spot A's and Spot B's devices do not trade places.
        line.holdDiscovery();
        click(d.discoverButton);
        EXPECT_FALSE(d.table->dragEnabled());
        // Moving row 2, Spot B, before row 1 is refused while a request runs.
        EXPECT_FALSE(d.model->moveRows({}, 2, 1, {}, 1));
        line.release();
        ASSERT_TRUE(tests::settle(d, kSettleMs));

        d.table->selectRow(2);
        click(d.identifyButton);
        ASSERT_TRUE(tests::settle(d, kSettleMs));
        EXPECT_TRUE(line.identifying("0001:00000002"));
        EXPECT_EQ(d.identifyButton->text().toStdString(), "Stop flashing");
        EXPECT_EQ(column(d.table, RigRdmModel::IdentifyColumn), (Texts{"", "", "On", "", ""}));
        // Closed while device 2 still flashes; the wait after the dialog expects the line to show
        // it stopped.
        click(d.closeButton);
    };
    window::RigWindow& rig = openRig();
    click(rig.rdmButton);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !line.identifying("0001:00000002"); }, kSettleMs));
    // The widgets are driven from this thread, so no request may have run on it.
    for (const std::thread::id thread : line.requestThreads())
        EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_FALSE(rig.model().modified());
}

}  // namespace
