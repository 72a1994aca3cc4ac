#pragma once

#include "rig/patch_check.h"
#include "rig/raised_channels_file.h"
#include "window/rig/dmx_line.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

// "Check patch": the fixtures of a rig brought up alone, one after the other,
// through OLA, and what the crew saw marked on each.
//
// Keys: Space or Down the next fixture, Up the one before, Enter marks it
// "seen" and F "fault" (with an optional note), both going on to the next;
// Escape, End or closing ends the check, and the universes get back what they
// held before it (DmxLine). Each shown fixture's channels are at their
// highlight values and every other channel the rig patches on its universe at
// 0; a universe left for another gets all its patched channels at 0. A
// fixture without a definition raises the channels chosen for its type
// ("Choose channels to raise…", kept in the raised channels file).

namespace window {

class RaiseChannelsDialog;
class RigModel;

struct PatchCheckEnvironment {
    DmxOutputFactory makeOutput;
    // Asks before the first DMX is sent; true to go on. Empty: a question box.
    std::function<bool(QWidget*, const QString& question)> askStart = {};
    // The note of a fault, "" for none; nullopt when cancelled, and nothing is
    // marked. Empty: an input dialog.
    std::function<std::optional<QString>(QWidget*, const QString& fixture)> askFaultNote = {};
    // The channels chosen per type for fixtures without a definition
    // (rig/raised_channels_file.h); empty: none chosen, and none can be.
    std::filesystem::path raisedChannelsFile = {};
    // Runs the dialog that chooses them and gives its result; empty: its exec().
    std::function<int(RaiseChannelsDialog&)> runRaiseDialog = {};
};

class PatchCheckDialog : public QDialog {
public:
    // rows: the rig's fixtures to check, in the order of the check. The
    // model (and its library) must outlive the dialog; its rows stay as they
    // are while the dialog runs (modally).
    PatchCheckDialog(RigModel& model, std::vector<int> rows, PatchCheckEnvironment environment, QWidget* parent);
    ~PatchCheckDialog() override;

    // Says which universes the check drives and that fixtures will move and
    // light up, and asks; false when declined (nothing is sent). Then
    // connects, and shows the first fixture once the daemon has every
    // universe; where it lacks one, or cannot be reached, the status line
    // says so and nothing is sent.
    bool start();

    // Where the check stands: the place in rows, or -1 before the line is open.
    int current() const { return current_; }
    void next();
    void previous();
    void markSeen();
    void markFault();
    // Asks which channels the shown fixture's type raises, keeps them in the
    // raised channels file and shows the fixture with them.
    void chooseRaisedChannels();

    QLabel* fixtureLine;
    QLabel* detailLine;
    QLabel* summaryLine;
    QLabel* statusLine;
    QPushButton* previousButton;
    QPushButton* nextButton;
    QPushButton* seenButton;
    QPushButton* faultButton;
    QPushButton* endButton;
    QPushButton* raiseButton;  // beside the detail, for a fixture without a definition

    // Ends the check first: the line gives the universes back and disconnects.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFixture(int place);
    void mark(const rig::FixtureCheck& check, const QString& step);
    void updateControls();
    QString universesText(const std::vector<unsigned>& universes) const;

    RigModel& model_;
    std::vector<int> rows_;
    PatchCheckEnvironment environment_;
    std::unique_ptr<DmxLine> line_;
    int current_ = -1;
    std::optional<int> litUniverse_;  // the universe the last frame lit a fixture on
    rig::RaisedChannels raised_;
    QString fileProblems_;  // the raised channels file's, shown while nothing else is to be said
};

}  // namespace window
