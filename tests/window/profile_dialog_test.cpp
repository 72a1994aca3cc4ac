/*
 * Tests ProfileDialog, which reads its fields the way the DIP profiles file would be read. Its
 * status shows the first problem found, and Save is enabled only when profile() holds a sound
 * profile. The start-from list offers the built-in profiles and any others in force, and a fixture
 * type may belong to only one profile. Saving rewrites just the section of the same name, keeps
 * the rest of the file and accepts the dialog. A path that cannot be written raises a
 * runtime_error naming it and leaves the dialog unaccepted.
 */
#include "window/rig/profile_dialog.h"

#include "profiles/profile_file.h"
#include "support/built_in_profile.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using tests::builtIn;

TEST(ProfileDialog, readsItsFieldsAsTheProfilesFileAndSaysTheFirstProblem)
{
    // Starting from a built-in profile keeps its name, which clashes with the built-in itself, so
    // saving is refused until the name changes.
    window::ProfileDialog dialog(builtIn("9-way 10 ON"), "/nowhere/DipProfiles.ini");
    EXPECT_EQ(dialog.status().toStdString(), "[9-way 10 ON]: a built-in profile has that name");
    EXPECT_FALSE(dialog.saveButton->isEnabled());

    dialog.name->setText(QStringLiteral("Spot 9"));
    rig::DipProfile expected = builtIn("9-way 10 ON");
    expected.name = "Spot 9";
    ASSERT_TRUE(dialog.profile());
    EXPECT_EQ(*dialog.profile(), expected);
    EXPECT_EQ(dialog.status().toStdString(), "10 ON: DMX mode");
    EXPECT_TRUE(dialog.saveButton->isEnabled());

    struct Row {
        const char* name;
        std::function<void()> change;
        const char* status;
        bool sound;
    };
    // The rows all change the same dialog in order, so each row starts from the state the previous
    // rows left. For example, test address 512 is still set when the base changes.
    const Row rows[] = {
        {"an address the profile cannot show", [&] { dialog.testAddress->setValue(512); },
            "address 512 needs switch 10, which is fixed ON", true},
        {"counting from 0 shows 512", [&] { dialog.base->setCurrentIndex(1); }, "10 ON: DMX mode", true},
        {"an address switch list past twelve", [&] { dialog.addressSwitches->setText(QStringLiteral("1-13")); },
            "[Spot 9] AddressSwitches: \"1-13\" is not a list of switches such as \"1-9\" or \"1-4, 6\"", false},
        {"the address switches left to the default", [&] { dialog.addressSwitches->clear(); }, "10 ON: DMX mode", true},
        {"a fixed switch without a position", [&] { dialog.heldSwitches->setPlainText(QStringLiteral("Fixed.10=UP")); },
            "[Spot 9] Fixed.10: \"UP\" is not ON or OFF with an optional \": meaning\"", false},
        {"a mode, tested in another",
            [&] {
                dialog.switches->setValue(12);
                // Twelve switches, with switch 12 fixed and a 16ch mode defining switches 10 and
                // 11. Testing in "8ch", which is not a mode, is reported while the profile stays
                // sound.
                dialog.heldSwitches->setPlainText(QStringLiteral("Fixed.12=OFF\nMode.16ch=10 ON, 11 OFF"));
                dialog.testMode->setText(QStringLiteral("8ch"));
            },
            "mode \"8ch\" is not one of the profile's modes: 16ch", true},
        {"tested in its mode", [&] { dialog.testMode->setText(QStringLiteral("16CH")); },
            "10 ON: mode 16ch; 11 OFF: mode 16ch; 12 OFF", true},
        {"a long word for ON", [&] { dialog.onWord->setText(QStringLiteral("ONWARDS")); },
            "[Spot 9] On: the word for ON is 1 to 6 characters", false},
        {"a name with a bracket",
            [&] {
                dialog.onWord->setText(QStringLiteral("ON"));
                // The name heads its section in the profiles file as [name], so a "]" in it is
                // refused.
                dialog.name->setText(QStringLiteral("Spot]9"));
            },
            "a profile's name holds no \"]\"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_EQ(dialog.status().toStdString(), row.status);
        EXPECT_EQ(dialog.profile().has_value(), row.sound);
        EXPECT_EQ(dialog.saveButton->isEnabled(), row.sound);
    }
    // A profile without a name shows its switches but cannot be saved.
    dialog.name->clear();
    EXPECT_EQ(dialog.status().toStdString(), "Name the profile to save it");
    EXPECT_FALSE(dialog.saveButton->isEnabled());
    EXPECT_TRUE(dialog.picture->switches());
    dialog.name->setText(QStringLiteral("Spot 9"));
    // Types are split on ";" with the spaces around each one trimmed.
    dialog.fixtureTypes->setText(QStringLiteral(" Spot 575 ;Wash"));
    ASSERT_TRUE(dialog.profile());
    EXPECT_EQ(dialog.profile()->types, (std::vector<std::string>{"Spot 575", "Wash"}));
}

TEST(ProfileDialog, startsFromAnyProfileInForceAndRefusesATypeAnotherTakes)
{
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();
    rig::DipProfile spot = builtIn("9-way 10 OFF");
    spot.name = "Spot";
    spot.types = {"Spot 575"};
    profiles.push_back(spot);
    window::ProfileDialog dialog(rig::defaultProfile(), "/nowhere/DipProfiles.ini", profiles);
    // The built-in profiles plus the user's "Spot" make 7 entries, with the user's profile last at
    // index 6.
    ASSERT_EQ(dialog.startFrom->count(), 7);
    EXPECT_EQ(dialog.startFrom->itemText(6), "Spot");

    // A built-in profile starts a new one without a name.
    emit dialog.startFrom->activated(3);
    EXPECT_EQ(dialog.name->text(), "");
    EXPECT_EQ(dialog.heldSwitches->toPlainText(), "Fixed.10=ON: DMX mode");
    dialog.name->setText(QStringLiteral("Other"));
    // "SPOT 575" clashes with Spot's "Spot 575" even though the case differs.
    dialog.fixtureTypes->setText(QStringLiteral("Wash; SPOT 575"));
    EXPECT_EQ(dialog.status().toStdString(), "Fixture types: type \"SPOT 575\" takes the profile \"Spot\" already");
    EXPECT_FALSE(dialog.saveButton->isEnabled());

    // The user's own profile keeps its name and its types.
    emit dialog.startFrom->activated(6);
    ASSERT_TRUE(dialog.profile());
    EXPECT_EQ(*dialog.profile(), spot);
}

TEST(ProfileDialog, savesTheProfileInPlaceOfOneOfTheSameNameAndKeepsTheRestOfTheFile)
{
    const tests::TempDir folder;
    const std::filesystem::path path = folder.path() / "settings" / "DipProfiles.ini";
    std::filesystem::create_directories(path.parent_path());
    // The file holds a comment, another profile and an older section with the same name. Only that
    // section may change.
    std::ofstream(path) << "; mine\n[Par]\nSwitches=8\n\n[Spot 9]\nSwitches=4\n";

    rig::DipProfile profile = builtIn("9-way 10 OFF");
    profile.name = "Spot 9";
    profile.types = {"Spot 9"};
    window::ProfileDialog dialog(profile, path);
    dialog.step->setValue(2);
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The old [Spot 9] section is replaced whole, with every key written, and the comment and
    // [Par] stay as they were.
    EXPECT_EQ(tests::readFile(path),
        "; mine\n[Par]\nSwitches=8\n\n[Spot 9]\nSwitches=10\nAddressSwitches=1-9\nFirstSwitch=LowestBit\n"
        "Base=Address\nStep=2\nOffset=0\nFixed.10=OFF: DMX mode\nTypes=\"Spot 9\"\nOn=\"ON\"\n");

    // A new file in a folder not made yet.
    const std::filesystem::path fresh = folder.path() / "new" / "DipProfiles.ini";
    // Saving creates the missing folder, and parsing the new file gives back exactly the profile.
    window::ProfileDialog(profile, fresh).save();
    EXPECT_EQ(rig::parseProfiles(tests::readFile(fresh)).profiles, std::vector<rig::DipProfile>{profile});
}

TEST(ProfileDialog, aFileThatCannotBeWrittenIsNamedAndLeftAsItWas)
{
    const tests::TempDir folder;
    // A plain file stands where the folder should be, so the path under it cannot be created.
    const std::filesystem::path notAFolder = folder.path() / "file";
    std::ofstream(notAFolder) << "x";
    rig::DipProfile profile = builtIn("10-way");
    profile.name = "Mine";
    window::ProfileDialog dialog(profile, notAFolder / "DipProfiles.ini");
    try {
        dialog.save();
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + (notAFolder / "DipProfiles.ini").string());
    }
    // The failed save must leave that file's contents unchanged.
    EXPECT_EQ(tests::readFile(notAFolder), "x");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

}  // namespace
