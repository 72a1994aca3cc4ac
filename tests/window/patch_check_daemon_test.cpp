#include "support/error_boxes.h"
#include "support/label_sheet_reading.h"
#include "support/olad_fixture.h"

#include "rdm/ola_bus.h"
#include "rig/rig_file.h"
#include "window/rig/patch_check_dialog.h"
#include "window/rig/raise_channels_dialog.h"
#include "window/rig/rig_model.h"
#include "window/rig/rig_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

constexpr auto kTimeout = 3s;
constexpr int kWaitMs = 10000;

// On the dummy universe: an Acme Beam 7 at 1-7 and an Acme Par 3 (RGB) at
// 20-22, both in the test library; a dimmer at 10 and a wash at 12-17 with
// no definition.
const std::string kRig = "Fixture,Name,Maker,Type,Universe,Address,Channels,Mode\r\n"
                         "1,Spot A,Acme,Beam 7,3,1,7,Standard\r\n"
                         "2,Par,,Dimmer,3,10,1,\r\n"
                         "3,Wash,,Wash,3,12,6,\r\n"
                         "4,Colour,Acme,Par 3,3,20,3,RGB\r\n";

Frame frameOf(std::size_t first, const Frame& values, std::size_t size = 22)
{
    Frame frame(size, 0);
    std::copy(values.begin(), values.end(), frame.begin() + static_cast<std::ptrdiff_t>(first - 1));
    return frame;
}

// The rig window on a private olad, "Check patch…" driven key by key.
class PatchCheckDaemonTest : public tests::OladTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(tests::OladTest::SetUp());
        ASSERT_TRUE(tests::writeFile(dir.path() / "show.csv", kRig));
        reader = rdm::connectDmxToOlad(kTimeout, port());
        window = std::make_unique<window::RigWindow>(window::RigWindowEnvironment{
            .settingsFile = dir.path() / "Tessarund.ini",
            .catalogue = [this]() -> const stock::Catalogue& { return catalogue; },
            .currentRun = [] { return window::RunToAdd{}; },
            .chooseSavePath = [this](QWidget*, const std::filesystem::path&) { return savePath; },
            .choosePdfPath = [this](QWidget*, const std::filesystem::path&) { return pdfPath; },
            .patchCheck = {.makeOutput = [this] { return rdm::connectDmxToOlad(kTimeout, port()); },
                .askStart =
                    [this](QWidget*, const QString& question) {
                        questions.push_back(question.toStdString());
                        return start;
                    },
                .askFaultNote = [](QWidget*, const QString&) { return std::optional<QString>(" no\nbeam "); },
                .runRaiseDialog = [this](window::RaiseChannelsDialog& dialog) { return raise(dialog); }},
            .runCheckDialog = [this](window::PatchCheckDialog& dialog) { drive(dialog); },
            .packageFixtures = FIXTURES_DATA_DIR "/system",
        });
        window->openFile(dir.path() / "show.csv");
    }

    void TearDown() override
    {
        window.reset();
        tests::OladTest::TearDown();
    }

    // Waits until the daemon's universe holds frame.
    ::testing::AssertionResult holds(const Frame& frame)
    {
        Frame held;
        if (QTest::qWaitFor([&] { return (held = reader->dmx(tests::kDummyUniverse)) == frame; }, kWaitMs))
            return ::testing::AssertionSuccess();
        std::string text;
        for (const std::uint8_t b : held)
            text += std::to_string(b) + ' ';
        return ::testing::AssertionFailure() << "the universe holds " << text;
    }

    tests::TempDir dir;
    tests::ErrorBoxes errorBoxes;
    stock::Catalogue catalogue;
    std::unique_ptr<rdm::DmxOutput> reader;
    std::unique_ptr<window::RigWindow> window;
    std::optional<std::filesystem::path> savePath;
    std::optional<std::filesystem::path> pdfPath;
    bool start = true;
    std::vector<std::string> questions;
    std::function<void(window::PatchCheckDialog&)> drive = [](window::PatchCheckDialog&) {};
    std::function<int(window::RaiseChannelsDialog&)> raise
        = [](window::RaiseChannelsDialog&) { return int(QDialog::Rejected); };
};

TEST_F(PatchCheckDaemonTest, lightsEachFixtureInTurnMarksWhatWasSeenAndGivesTheUniverseBack)
{
    drive = [&](window::PatchCheckDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.current() == 0; }, kWaitMs)) << dialog.statusLine->text().toStdString();
        // Dimmer, shutter open (10-19), pan, tilt, white (0-127), red, control; the rest at 0.
        EXPECT_TRUE(holds(frameOf(1, {255, 14, 128, 128, 63, 255, 0})));
        EXPECT_EQ(dialog.fixtureLine->text(), "1 \"Spot A\"");
        EXPECT_EQ(dialog.detailLine->text(), "1 of 4: universe 3, channels 1 to 7");

        QTest::keyClick(&dialog, Qt::Key_Return);  // seen, and on to the dimmer without a definition
        EXPECT_TRUE(holds(frameOf(10, {255})));
        QTest::keyClick(&dialog, Qt::Key_Space);  // the wash: nothing to raise, so all at 0
        EXPECT_TRUE(holds(frameOf(1, {})));
        EXPECT_EQ(dialog.detailLine->text(),
            "3 of 4: universe 3, channels 12 to 17\nNothing to raise: no definition says which of its 6 channels to "
            "raise; no definition of \"Wash\"\nChoose its definition in the rig window's Type cell, or its channels "
            "to raise.");
        EXPECT_TRUE(dialog.raiseButton->isVisibleTo(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Up);
        EXPECT_TRUE(holds(frameOf(10, {255})));
        QTest::keyClick(&dialog, Qt::Key_F);  // a fault, and on
        EXPECT_EQ(dialog.current(), 2);
        QTest::keyClick(&dialog, Qt::Key_Down);
        EXPECT_TRUE(holds(frameOf(20, {255, 255, 255})));
        EXPECT_EQ(dialog.summaryLine->text(), "1 seen, 1 fault, 2 not checked");

        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        // It held nothing before: every channel sent is back at 0, at once.
        EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame(22, 0));
        QTest::keyClick(&dialog, Qt::Key_Up);  // the check has ended: nothing more is sent
        EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame(22, 0));
    };
    window->checkButton->click();
    EXPECT_EQ(questions, std::vector<std::string>{"The check drives universe 3 through OLA, one fixture after the "
                                                  "other: fixtures will move and light up.\n\nStart the check?"});
    EXPECT_TRUE(errorBoxes.texts.empty());

    window::RigModel& model = window->model();
    const auto checkCell = [&](int row) {
        return model.data(model.index(row, window::RigModel::Check), Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_TRUE(std::regex_match(checkCell(0), std::regex("seen 20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")))
        << checkCell(0);
    EXPECT_TRUE(std::regex_match(checkCell(1), std::regex("fault 20[0-9-]{8} [0-9:]{5}: no beam"))) << checkCell(1);
    EXPECT_EQ(checkCell(2), "");
    EXPECT_TRUE(model.modified());
    EXPECT_TRUE(window->status->text().contains("checked: 1 seen, 1 fault, 2 not checked"))
        << window->status->text().toStdString();

    // Kept by the rig file, and printed on the patch sheet.
    savePath = dir.path() / "checked.csv";
    window->saveAsButton->click();
    const rig::Rig saved = rig::parseRigFile(tests::readFile(*savePath)).rig;
    ASSERT_EQ(saved.fixtures.size(), 4u);
    for (std::size_t i = 0; i < saved.fixtures.size(); ++i)
        EXPECT_EQ(saved.fixtures[i].check, model.rig().fixtures[i].check) << i;
    window->openFile(*savePath);
    EXPECT_EQ(checkCell(1).substr(0, 5), "fault");
    pdfPath = dir.path() / "patch.pdf";
    window->patchSheetButton->click();
    const std::string sheet = tests::readPdf(*pdfPath, false).text;
    EXPECT_NE(sheet.find("Check: 1 seen, 1 fault, 2 not checked"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(": no beam"), std::string::npos) << sheet;
    EXPECT_TRUE(errorBoxes.texts.empty());
}

// Two washes of one type (ASCII case aside) without a definition: the
// channels chosen on one raise it at once, and the other when it is shown,
// and they are kept for the type beside the settings file.
TEST_F(PatchCheckDaemonTest, channelsChosenForATypeRaiseItsFixturesAtOnceAndAreKept)
{
    ASSERT_TRUE(tests::writeFile(dir.path() / "washes.csv",
        "Fixture,Name,Maker,Type,Universe,Address,Channels,Mode\r\n"
        "1,Spot A,Acme,Beam 7,3,1,7,Standard\r\n"
        "3,Wash,,Wash,3,12,6,\r\n"
        "4,Wash B,,WASH,3,24,6,\r\n"
        "5,Blank,,,3,31,2,\r\n"));
    window->openFile(dir.path() / "washes.csv");
    const std::filesystem::path kept = dir.path() / "RaisedChannels.ini";
    ASSERT_TRUE(tests::writeFile(kept, "[Raised channels]\nHaze=x\n"));
    std::vector<std::vector<bool>> ticked;  // what each raise dialog showed ticked
    raise = [&](window::RaiseChannelsDialog& dialog) {
        EXPECT_EQ(dialog.heading->text().toStdString(),
            ticked.empty() ? "Channels of \"Wash\" to raise" : "Channels of \"WASH\" to raise");
        std::vector<bool> boxes;
        for (QCheckBox* box : dialog.channelBoxes)
            boxes.push_back(box->isChecked());
        ticked.push_back(boxes);
        for (QCheckBox* box : dialog.channelBoxes)
            box->setChecked(false);
        for (const int channel : ticked.size() == 1 ? std::vector<int>{2, 5} : std::vector<int>{6})
            dialog.channelBoxes.at(static_cast<std::size_t>(channel - 1))->setChecked(true);
        return int(QDialog::Accepted);
    };
    drive = [&](window::PatchCheckDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.current() == 0; }, kWaitMs));
        EXPECT_EQ(dialog.statusLine->text().toStdString(),
            kept.string() + ": line 2: \"x\" is not a list of channels such as 1,3,5 (each from 1 to 512)");
        EXPECT_FALSE(dialog.raiseButton->isVisibleTo(&dialog));  // the spot has its definition
        QTest::keyClick(&dialog, Qt::Key_Space);
        EXPECT_TRUE(holds(frameOf(1, {}, 32)));
        ASSERT_TRUE(dialog.raiseButton->isVisibleTo(&dialog));
        dialog.raiseButton->click();
        EXPECT_TRUE(holds(frameOf(13, {255, 0, 0, 255}, 32)));
        EXPECT_EQ(dialog.detailLine->text(),
            "2 of 4: universe 3, channels 12 to 17\nRaising channels 2 and 5 chosen for its type.");
        QTest::keyClick(&dialog, Qt::Key_Space);  // the other wash raises them too
        EXPECT_TRUE(holds(frameOf(25, {255, 0, 0, 255}, 32)));
        dialog.raiseButton->click();  // chosen again on it
        EXPECT_TRUE(holds(frameOf(29, {255}, 32)));
        QTest::keyClick(&dialog, Qt::Key_Space);  // no type to keep channels for
        EXPECT_TRUE(holds(frameOf(1, {}, 32)));
        EXPECT_TRUE(dialog.raiseButton->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.raiseButton->isEnabled());
        EXPECT_TRUE(dialog.detailLine->text().endsWith(
            "\nChoose its definition in the rig window's Type cell, or give it a type name (without \"=\" or a "
            "leading \";\" or \"[\") to choose its channels to raise."))
            << dialog.detailLine->text().toStdString();
        QTest::keyClick(&dialog, Qt::Key_Up);
        QTest::keyClick(&dialog, Qt::Key_Up);
        EXPECT_TRUE(holds(frameOf(17, {255}, 32)));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    window->checkButton->click();
    EXPECT_EQ(ticked,
        (std::vector<std::vector<bool>>{std::vector<bool>(6, false), {false, true, false, false, true, false}}));
    EXPECT_EQ(tests::readFile(kept), "[Raised channels]\nHaze=x\nWASH=6\n");
    EXPECT_TRUE(errorBoxes.texts.empty());

    // A new check reads the choice back.
    drive = [&](window::PatchCheckDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.current() == 0; }, kWaitMs));
        QTest::keyClick(&dialog, Qt::Key_Down);
        EXPECT_TRUE(holds(frameOf(17, {255}, 32)));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    window->checkButton->click();
}

TEST_F(PatchCheckDaemonTest, sendsNothingWhenDeclinedOrWhereTheDaemonLacksAUniverse)
{
    start = false;
    window->checkButton->click();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame{});

    start = true;
    rig::Rig rig = window->model().rig();
    rig.fixtures[3].universe = 5;
    window->model().setRig(rig);
    drive = [&](window::PatchCheckDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.statusLine->text().startsWith("Connecting"); }, kWaitMs));
        EXPECT_EQ(dialog.statusLine->text(), "OLA has no universe 5: nothing was sent. Patch a port to it in OLA first.");
        EXPECT_EQ(dialog.current(), -1);
        EXPECT_EQ(dialog.fixtureLine->text(), "4 fixtures to check");
        QTest::keyClick(&dialog, Qt::Key_Space);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    window->checkButton->click();
    EXPECT_EQ(questions.back(), "The check drives universes 3 and 5 through OLA, one fixture after the other: fixtures "
                                "will move and light up.\n\nStart the check?");
    EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame{});
}

}  // namespace
