#pragma once

#include "exports/definition_lookup.h"
#include "fixtures/library.h"
#include "sheet/sheet_params.h"
#include "stock/catalogue.h"
#include "window/print/print_choices.h"
#include "window/rig/patch_check_dialog.h"
#include "window/rig/rig_rdm_dialog.h"
#include "window/rig/run_to_add.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

// The rig window: the whole rig as a table of fixtures with their problems,
// the universes' channel bars above it, and the rig file, its labels and its
// patch sheet. It remembers its last file in the settings file's "Rig" section.
// Keys (named in the buttons' hints): Ctrl+O open, Ctrl+S save, Ctrl+Shift+S
// save as, Delete remove the selected rows, Ctrl+Z undo, Ctrl+Shift+Z redo,
// and in the table Ctrl+C copy and Ctrl+V paste cells.

namespace window {

class AddRunDialog;
class PrintLabelsDialog;
class ProfileDialog;
class RigModel;
class RigSortModel;
class UniverseBars;

enum class UnsavedAnswer { Save, Discard, Cancel };

struct RigWindowEnvironment {
    std::filesystem::path settingsFile;
    std::function<const stock::Catalogue&()> catalogue;
    std::function<RunToAdd()> currentRun;
    PrintChoices printChoices = {};  // the sheet's: a rig's labels start from its stock until they have their own
    // The dialogs; each empty gives Qt's own.
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> chooseOpenPath
        = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> chooseSavePath
        = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)> choosePdfPath
        = {};
    // Runs the "Add this run" dialog and gives its result; empty runs it as it is.
    std::function<int(AddRunDialog&)> runAddRunDialog = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)>
        chooseExportPath = {};  // the proposed path's extension says the format
    // Asks before a rig is saved into the workspace or scene it was read
    // from: true to save. `warning` is set where the file changed on disk.
    std::function<bool(QWidget*, const QString& question, const QString& details, bool warning)> askSaveBack = {};
    std::function<UnsavedAnswer(QWidget*)> askUnsaved = {};
    // Runs the "Print labels" dialog for the rig; empty calls its exec().
    std::function<void(PrintLabelsDialog&)> runPrintDialog = {};
    // Runs the profile dialog and gives its result; empty runs it as it is.
    std::function<int(ProfileDialog&)> runProfileDialog = {};
    // "Address by RDM…": the bus (empty: the OLA daemon on its default port)
    // and the report's file dialog (empty: Qt's own).
    BusFactory makeRdmBus = {};
    std::function<std::optional<std::filesystem::path>(QWidget*, const std::filesystem::path& proposed)>
        chooseReportPath = {};
    // Runs the dialog modally; empty calls its exec().
    std::function<void(RigRdmDialog&)> runRdmDialog = {};
    // Asks for a colour for the type, starting from its colour now; nullopt
    // when cancelled. Empty: Qt's colour dialog.
    std::function<std::optional<types::Rgb>(QWidget*, const QString& type, types::Rgb now)> chooseTypeColour = {};
    // "Check patch…": the DMX line and the questions (makeOutput empty: the
    // OLA daemon on its default port), and the dialog run modally (empty: its exec()).
    PatchCheckEnvironment patchCheck = {};
    std::function<void(PatchCheckDialog&)> runCheckDialog = {};
    // The package's fixture definitions (empty: none); the user's own are in
    // the folder beside the settings file.
    std::filesystem::path packageFixtures = {};
};

class RigWindow : public QWidget {
public:
    // Opens the settings' last rig file where there is one; a file that
    // cannot be read leaves the rig empty and says why in the status line.
    // The DIP switch profiles are the built-in ones and those of the profiles
    // file beside the settings file, whose problems the status line lists.
    // The fixtures are matched to the package's definitions and the user's own
    // (fixtures::userFolderBeside the settings file), each read when needed;
    // an opened patch's unknown footprints take their mode's, and the status
    // line says so.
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
    // The selected cells as tab-separated rows, onto the clipboard.
    void copyCells();
    // The clipboard's cells into the table from the current cell on, as one step.
    void pasteCells();
    void printLabels();
    void patchSheet();
    // Opens the profile dialog on the selected fixture's profile (a built-in
    // one as a new profile without a name); after a save the profiles are
    // read again and the rig checked against them.
    void editProfiles();
    void loadProfiles();
    // Asks for a colour for the selected fixture's type, keeps it in the
    // type colours file beside the settings file and shows the rig in it.
    void chooseTypeColour();
    void loadTypeColours();
    // Opens "Address by RDM" for the rig's fixtures; the UIDs it pairs by
    // order are written into the rig as edits (not saved).
    void addressByRdm();
    // Checks the selected fixtures (all where none is selected) in the
    // table's order, lighting each alone through OLA; what is marked goes
    // into the rig as edits (not saved).
    void checkPatch();

    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* saveAsButton;
    QPushButton* exportButton;  // "Export": its menu holds the two below
    QAction* exportQlcAction;
    QAction* exportMvrAction;
    QPushButton* addRunButton;
    QPushButton* removeButton;
    QPushButton* printButton;
    QPushButton* patchSheetButton;
    QCheckBox* typePagesBox;  // the patch sheet with a page per fixture type
    QPushButton* profilesButton;
    QPushButton* typeColourButton;
    QPushButton* rdmButton;
    QPushButton* checkButton;
    QPushButton* undoButton;
    QPushButton* redoButton;
    UniverseBars* bars;
    QTableView* table;  // shows the rig through a RigSortModel
    QLabel* refusal;    // why the last edit was refused, at its cell, until the next edit
    QLabel* status;

    // The rig's row a row of the table shows.
    int rigRow(int tableRow) const;
    // The model's row of the first selected fixture; nullopt where none is
    // selected or the row is one of the file's that could not be read.
    std::optional<int> selectedFixture() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void refreshViews();
    bool settleUnsaved();  // false when the user cancels
    void rememberFile(const std::filesystem::path& path);
    void rememberTypePages(bool checked);
    void showStatus(const QString& text);
    void setStatusText(const QString& text);
    // The status as high as its lines, up to kStatusMaxLines; it scrolls beyond.
    void fitStatus();
    // The rig file's name, or "New rig" for a rig not saved to a file.
    std::string documentName() const;
    // "\n1 row could not be read …:\nLine 4: why", for the rig's unread rows; empty where none.
    QString unreadRowsText() const;
    void showRefusal(const QModelIndex& cell, const QString& reason);
    std::filesystem::path proposedBase() const;  // the rig's file, or where a new rig file is proposed
    // The definitions of the model's library, for the fixtures a written file gets new.
    exports::DefinitionLookup definitions() const;

    RigWindowEnvironment environment_;
    std::unique_ptr<fixtures::Library> library_;  // before the model, which reads it
    RigModel* model_;
    RigSortModel* sorted_;
    QScrollArea* barsArea_ = nullptr;
    QScrollArea* statusArea_ = nullptr;  // holds status
    std::optional<std::filesystem::path> file_;
    std::optional<std::filesystem::path> importedFrom_;  // the other program's file a patch not yet saved came from
    QString lastAction_;                                 // what the last save or export wrote, for the status line
    QString readProblems_;                      // what the last open said of the file
    std::vector<std::string> profileProblems_;  // the profiles file's
    std::vector<std::string> colourProblems_;   // the type colours file's
};

}  // namespace window
