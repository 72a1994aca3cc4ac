#pragma once

#include "profiles/dip_profile.h"
#include "rig/fixture.h"
#include "window/rig/run_to_add.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

// "Add this run": the main window's run as fixtures of the rig on the
// universe picked, numbered on from the rig's highest fixture number. Shows
// what will be added (how many, the type, the addresses from and to) and, in
// the problem colour, every problem the new fixtures would bring (channels
// they would share with fixtures of the rig); nothing is added unless
// accepted.

namespace window {

class AddRunDialog : public QDialog {
public:
    AddRunDialog(const rig::Rig& rig, const std::vector<rig::DipProfile>& profiles, RunToAdd run,
        QWidget* parent = nullptr);

    // The fixtures the run adds on the universe picked.
    std::vector<rig::Fixture> fixtures() const;

    QSpinBox* universe;
    QLabel* summary;
    QLabel* problems;
    QDialogButtonBox* buttons;

private:
    void refresh();

    const rig::Rig& rig_;
    const std::vector<rig::DipProfile>& profiles_;
    RunToAdd run_;
};

}  // namespace window
