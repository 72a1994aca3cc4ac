#pragma once

#include "sheet/sheet_params.h"
#include "stock/catalogue.h"
#include "types/rgb.h"
#include "window/print/print_choices.h"
#include "window/rig/rig_rdm_dialog.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

// The rig window: the whole rig as a table of fixtures with their problems,
// the universes' channel bars above it, and the rig file, its labels and its
// patch sheet. It remembers its last file in the settings file's "Rig" section.

namespace window {

class ProfileDialog;
class RigModel;
class UniverseBars;

// The main window's current run, for "Add this run".
struct RunToAdd {
    sheet::SheetParams params;
    std::string typeText;  // the type's item text; empty with no type
    std::string nameText;  // UTF-8
    types::Rgb typeColor;
};

enum class UnsavedAnswer { Save, Discard, Cancel };

struct RigWindowEnvironment {
    std::filesystem::path settingsFile;
    std::function<const stock::Catalogue&()> catalogue;
    std::function<RunToAdd()> currentRun;
    PrintChoices printChoices = {};
    // The dialogs; each empty gives Qt's own.
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> chooseOpenPath
        = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> chooseSavePath
        = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> choosePdfPath
        = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)>
        chooseExportPath = {};  // the proposed path's extension says the format
    std::function<std::optional<int>(QWidget*)> askUniverse = {};
    // Asks before a rig is saved into the workspace or scene it was read
    // from: true to save. `warning` is set where the file changed on disk.
    std::function<bool(QWidget*, const QString& question, const QString& details, bool warning)> askSaveBack = {};
    std::function<UnsavedAnswer(QWidget*)> askUnsaved = {};
    // Runs the "Print labels" dialog for the rig; empty runs the real one.
    std::function<void(QWidget*)> runPrintDialog = {};
    // Runs the profile dialog and gives its result; empty runs it as it is.
    std::function<int(ProfileDialog&)> runProfileDialog = {};
    // "Address by RDM…": the bus (empty: the OLA daemon on its default port)
    // and the report's file dialog (empty: Qt's own).
    BusFactory makeRdmBus = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)>
        chooseReportPath = {};
    // Runs the dialog modally; empty calls its exec().
    std::function<void(RigRdmDialog&)> runRdmDialog = {};
};

class RigWindow : public QWidget {
public:
    // Opens the settings' last rig file where there is one; a file that
    // cannot be read leaves the rig empty and says why in the status line.
    // The DIP switch profiles are the built-in ones and those of the profiles
    // file beside the settings file, whose problems the status line lists.
    explicit RigWindow(RigWindowEnvironment environment, QWidget* parent = nullptr);
    ~RigWindow() override;

    RigModel& model() { return *model_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // Each throws what the rig file or the PDF writer throws; the buttons end
    // such errors in the error box.
    void open();  // asks about unsaved changes first
    void openFile(const std::filesystem::path& path);
    // Into the rig file; a rig read from a QLC+ workspace or an MVR scene and
    // not saved as a rig file since is saved back into that file (saveBack).
    bool save();    // false when cancelled
    bool saveAs();  // false when cancelled
    // Says what will change in the workspace or scene the rig was read from,
    // and whether it changed on disk since, asks, then replaces it.
    bool saveBack();  // false when cancelled
    // "Export as QLC+ workspace…" and "Export as MVR…": the rig as a new file.
    void exportAs(const char* extension);
    void addThisRun();
    void removeSelected();
    void printLabels();
    void patchSheet();
    // Opens the profile dialog on the selected fixture's profile (a built-in
    // one as a new profile without a name); after a save the profiles are
    // read again and the rig checked against them.
    void editProfiles();
    void loadProfiles();
    // Opens "Address by RDM" for the rig's fixtures; the UIDs it pairs by
    // order are written into the rig as edits (not saved).
    void addressByRdm();

    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* saveAsButton;
    QPushButton* exportQlcButton;
    QPushButton* exportMvrButton;
    QPushButton* addRunButton;
    QPushButton* removeButton;
    QPushButton* printButton;
    QPushButton* patchSheetButton;
    QPushButton* profilesButton;
    QPushButton* rdmButton;
    UniverseBars* bars;
    QTableView* table;
    QLabel* status;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void refreshViews();
    bool settleUnsaved();  // false when the user cancels
    void rememberFile(const std::filesystem::path& path);
    void showStatus(const QString& text);

    RigWindowEnvironment environment_;
    RigModel* model_;
    QScrollArea* barsArea_ = nullptr;
    std::optional<std::filesystem::path> file_;
    QString readProblems_;                      // rows the last open could not read
    std::vector<std::string> profileProblems_;  // the profiles file's
};

}  // namespace window
