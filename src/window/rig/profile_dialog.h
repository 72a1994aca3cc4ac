#pragma once

#include "profiles/dip_profile.h"

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The DIP switch profile editor: one profile's keys as the profiles file
// holds them, a live picture of its switches set to a test address, and the
// first problem of the fields or the reason the address cannot be set.
// "Start from" puts any profile in force into the fields. "Save" writes the
// profile's section into the profiles file.

namespace window {

// A label drawn by the vector painter with a row of switches, scaled to the widget.
class SwitchPicture : public QWidget {
public:
    explicit SwitchPicture(QWidget* parent = nullptr);

    // Shows switches on a label of address and name; nullopt shows a blank label.
    void showSwitches(const std::optional<types::SwitchRow>& switches, int address, const std::string& name);
    const std::optional<types::SwitchRow>& switches() const { return switches_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<types::SwitchRow> switches_;
    int address_ = 1;
    std::string name_;
};

class ProfileDialog : public QDialog {
public:
    // Opens on profile (a new one: a profile without a name); Save writes
    // into profilesFile, making its folder when missing. profiles are those
    // in force: "Start from" lists them (a built-in one starts a new profile
    // without a name), and a fixture type one of the others takes is a problem.
    ProfileDialog(const rig::DipProfile& profile, std::filesystem::path profilesFile,
        std::vector<rig::DipProfile> profiles = {}, QWidget* parent = nullptr);

    // The profile the fields make, read through the profiles file's grammar;
    // nullopt when they make none, status() saying why.
    const std::optional<rig::DipProfile>& profile() const;
    // The fields' first problem, the test address's refusal, or the fixed
    // switches' meanings; what the line under the picture shows.
    QString status() const;

    // Writes the profile's section into the profiles file, in place of one of
    // the same name, and closes the dialog. Throws std::runtime_error naming
    // the file when it cannot be written, leaving it as it was.
    void save();

    QComboBox* startFrom;  // the profiles in force, by name
    QLineEdit* name;
    QSpinBox* switches;
    QLineEdit* addressSwitches;
    QComboBox* firstSwitch;
    QComboBox* base;
    QSpinBox* step;
    QSpinBox* offset;
    QPlainTextEdit* heldSwitches;  // "Fixed.N=..." and "Mode.NAME=..." lines
    QLineEdit* onWord;
    QLineEdit* fixtureTypes;  // "Spot 575; Wash 300"
    QSpinBox* testAddress;
    QLineEdit* testMode;
    SwitchPicture* picture;
    QLabel* statusLine;
    QPushButton* saveButton;

private:
    void buildControls();
    void showProfile(const rig::DipProfile& profile);
    std::string sectionText(const QString& profileName) const;
    void refresh();

    std::filesystem::path profilesFile_;
    std::vector<rig::DipProfile> profiles_;
    std::optional<rig::DipProfile> profile_;
};

}  // namespace window
