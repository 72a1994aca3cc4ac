/*
 * Keeps a rig in a RigModel and shows it through a RigSortModel in a table, with universe bars
 * above and a status area below. The buttons run the file, export, print, RDM and patch-check
 * actions. Each chooser and dialog comes from the environment, and the constructor fills in a
 * default for any the environment leaves empty. file_ is set only for a rig CSV and importedFrom_
 * only for another format; these two and exports::canSaveBack decide where Save writes and what
 * paths are proposed. refreshViews rebuilds the status and the title after each change, and
 * showStatus puts a message above that text.
 */
#include "window/rig/rig_window.h"

#include "exports/library_lookup.h"
#include "exports/save_back.h"
#include "fixtures/matching.h"
#include "fixtures/types_used.h"
#include "imports/patch_file.h"
#include "picture/patch_sheet.h"
#include "platform/application.h"
#include "platform/byte_text.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "rdm/ola_bus.h"
#include "rig/fixture_profile.h"
#include "rig/raised_channels_file.h"
#include "rig/rig_file.h"
#include "rig/run_fixtures.h"
#include "rig/type_colour_file.h"
#include "stock/system_paper.h"
#include "types/counted.h"
#include "window/main/settings_keys.h"
#include "window/print/print_dialog.h"
#include "window/rig/add_run_dialog.h"
#include "window/rig/fixture_search.h"
#include "window/rig/profile_delegate.h"
#include "window/rig/profile_dialog.h"
#include "window/rig/rig_model.h"
#include "window/rig/rig_sort_model.h"
#include "window/rig/universe_bars.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace window {

namespace keys = settings_keys;

namespace {

// The bars' scroll area grows with the bars up to this height and scrolls beyond it.
constexpr int kBarsMaxHeight = 140;
constexpr int kStatusMaxLines = 8;  // a longer status scrolls
constexpr int kButtonGroupGap = 12;

// The path is taken by value, so only the copy changes: "show/rig.csv" with ".pdf" gives
// "show/rig.pdf".
std::filesystem::path withExtension(std::filesystem::path path, const char* extension)
{
    return path.replace_extension(extension);
}

}  // namespace

RigWindow::RigWindow(RigWindowEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window),
      environment_(std::move(environment)),
      library_(std::make_unique<fixtures::Library>(
          environment_.packageFixtures, fixtures::userFolderBeside(environment_.settingsFile))),
      model_(new RigModel(this)),
      sorted_(new RigSortModel(*model_, this))
{
    model_->setLibrary(library_.get());
    // Each default is installed only when the caller gave none, so a caller can put its own
    // chooser or prompt in place of any of them.
    if (!environment_.chooseOpenPath)
        environment_.chooseOpenPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return platform::chooseFile(owner,
                {"Open rig",
                    "Rigs and patches (*.csv *.qxw *.mvr *.xml);;Rig *.csv (*.csv);;QLC+ workspace *.qxw (*.qxw);;"
                    "MVR scene *.mvr (*.mvr);;Vectorworks data exchange *.xml (*.xml);;All files (*)",
                    false},
                proposed);
        };
    if (!environment_.chooseSavePath)
        environment_.chooseSavePath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return platform::chooseFile(owner, {"Save rig", "Rig *.csv (*.csv)", true}, proposed);
        };
    if (!environment_.choosePdfPath)
        environment_.choosePdfPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return platform::chooseFile(owner, {"Save patch sheet", "PDF *.pdf (*.pdf)", true}, proposed);
        };
    if (!environment_.chooseExportPath)
        environment_.chooseExportPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            // The file filter follows the proposed extension that exportAs built, ".mvr" or
            // otherwise the QLC+ workspace.
            return proposed.extension() == ".mvr"
                ? platform::chooseFile(owner, {"Export as MVR", "MVR scene *.mvr (*.mvr)", true}, proposed)
                : platform::chooseFile(
                    owner, {"Export as QLC+ workspace", "QLC+ workspace *.qxw (*.qxw)", true}, proposed);
        };
    if (!environment_.askSaveBack)
        environment_.askSaveBack = [](QWidget* owner, const QString& question, const QString& details, bool warning) {
            // For a file changed on disk the box shows a warning and makes Cancel the default, so
            // pressing Enter does not write over it.
            QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, QStringLiteral("Rig"), question,
                QMessageBox::Save | QMessageBox::Cancel, owner);
            box.setDetailedText(details);
            box.setDefaultButton(warning ? QMessageBox::Cancel : QMessageBox::Save);
            return box.exec() == QMessageBox::Save;
        };
    if (!environment_.askUnsaved)
        environment_.askUnsaved = [](QWidget* owner) {
            const auto answer = QMessageBox::question(owner, QStringLiteral("Rig"),
                QStringLiteral("The rig has changes that are not saved. Save them?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
            // Any other answer, such as Escape or closing the box, counts as Cancel.
            return answer == QMessageBox::Save   ? UnsavedAnswer::Save
                : answer == QMessageBox::Discard ? UnsavedAnswer::Discard
                                                 : UnsavedAnswer::Cancel;
        };
    // This must come before the hooks below and the first refresh, because refreshViews and
    // showRefusal use the widgets it makes.
    buildControls();
    model_->onRefused = [this](const QModelIndex& cell, const QString& reason) { showRefusal(cell, reason); };
    model_->onChanged = [this] { refreshViews(); };
    loadProfiles();
    loadTypeColours();

    const platform::IniFile settings(environment_.settingsFile);
    // The box is set before the toggled connection is made, so restoring the saved choice does not
    // write it back.
    typePagesBox->setChecked(settings.readInteger(keys::kRigSection, keys::kRigTypePages, 0) != 0);
    connect(typePagesBox, &QCheckBox::toggled, this, &RigWindow::rememberTypePages);
    const std::string last = settings.readString(keys::kRigSection, keys::kRigLastFile, "");
    if (!last.empty()) {
        try {
            // openFile throws when a file is refused; the error goes to the status instead of out
            // of the constructor, and the window starts with an empty rig.
            openFile(last);
        } catch (const std::exception& error) {
            showStatus(QString::fromUtf8(error.what()));
        }
    }
    // This refresh also covers the cases where no last file was remembered or opening it failed.
    refreshViews();
}

RigWindow::~RigWindow() = default;

void RigWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Rig"));
    // Builds one button: a shortcut, if given, is added to the tooltip in the platform's notation,
    // and the click runs the action through platform::guarded.
    const auto button = [this](const char* text, const char* hint, QKeySequence keys, std::function<void()> action) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setCursor(Qt::PointingHandCursor);
        QString tip = QString::fromUtf8(hint);
        if (!keys.isEmpty()) {
            b->setShortcut(keys);
            tip += QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText));
        }
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { platform::guarded(action); });
        return b;
    };
    openButton = button("Open…", "Open a rig file, or import the patch of a console or a drawing",
        QKeySequence(Qt::CTRL | Qt::Key_O), [this] { open(); });
    saveButton = button("Save", "Save the rig to its file", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    saveAsButton = button("Save As…", "Save the rig to a file of your choice",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });
    addRunButton = button(
        "Add this run", "Add the main window's run to the rig, on a universe you pick", {}, [this] { addThisRun(); });
    removeButton = button("Remove", "Remove the selected fixtures from the rig", QKeySequence(Qt::Key_Delete),
        [this] { removeSelected(); });
    undoButton = button("Undo", "Undo the last change of the rig", QKeySequence(Qt::CTRL | Qt::Key_Z),
        [this] { model_->history().undo(); });
    redoButton = button("Redo", "Redo the change last undone", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
        [this] { model_->history().redo(); });
    printButton = button("Print labels…", "Print a label for every fixture", {}, [this] { printLabels(); });
    patchSheetButton
        = button("Patch sheet…", "Save each universe's fixtures by address as a PDF", {}, [this] { patchSheet(); });
    profilesButton = button("Profiles…", "Edit the DIP switch profiles", {}, [this] { editProfiles(); });
    exportButton = new QPushButton(QStringLiteral("Export"), this);
    exportButton->setCursor(Qt::PointingHandCursor);
    exportButton->setToolTip(QStringLiteral("Write the rig as a new QLC+ workspace or MVR scene"));
    auto* exports = new QMenu(exportButton);
    // The extension is a string literal, so the pointer the lambda keeps stays valid for as long
    // as the action exists.
    const auto exportAction = [&](const char* text, const char* extension) {
        QAction* action = exports->addAction(QString::fromUtf8(text));
        connect(action, &QAction::triggered, this, [this, extension] { platform::guarded([&] { exportAs(extension); }); });
        return action;
    };
    exportQlcAction = exportAction("Export as QLC+ workspace…", ".qxw");
    exportMvrAction = exportAction("Export as MVR…", ".mvr");
    exportButton->setMenu(exports);
    typeColourButton = button("Type colour…", "The colour of the selected fixture's type, on every fixture of it", {},
        [this] { chooseTypeColour(); });
    rdmButton = button(
        "Address by RDM…", "Give the rig's fixtures their addresses over the DMX line", {}, [this] { addressByRdm(); });
    checkButton = button("Check patch…", "Light the selected fixtures (all where none is selected) one after the other, "
                                          "and mark what you see",
        {}, [this] { checkPatch(); });
    // Both start disabled; afterwards only the undo stack's canUndoChanged and canRedoChanged
    // signals switch them.
    for (QPushButton* b : {undoButton, redoButton})
        b->setEnabled(false);
    connect(&model_->history(), &QUndoStack::canUndoChanged, undoButton, &QPushButton::setEnabled);
    connect(&model_->history(), &QUndoStack::canRedoChanged, redoButton, &QPushButton::setEnabled);

    // Two rows of groups: the file and the rig's changes; what is made of the
    // rig and how its fixtures look.
    typePagesBox = new QCheckBox(QStringLiteral("Page per type"), this);
    typePagesBox->setToolTip(QStringLiteral(
        "Add a page per fixture type to the patch sheet: its mode's channels in order and what each does"));
    // The nesting is rows, then groups, then widgets. Groups in one row are kept kButtonGroupGap
    // apart, and the stretch at the end of each row keeps the buttons to the left.
    const std::initializer_list<std::initializer_list<std::initializer_list<QWidget*>>> rows = {
        {{openButton, saveButton, saveAsButton, exportButton}, {addRunButton, removeButton, undoButton, redoButton}},
        {{printButton, patchSheetButton, typePagesBox, rdmButton, checkButton}, {profilesButton, typeColourButton}}};
    auto* buttons = new QVBoxLayout;
    for (const auto& groups : rows) {
        auto* row = new QHBoxLayout;
        for (const auto& group : groups) {
            // The gap goes only between groups, never before the first group of a row.
            if (row->count() > 0)
                row->addSpacing(kButtonGroupGap);
            for (QWidget* w : group)
                row->addWidget(w);
        }
        row->addStretch();
        buttons->addLayout(row);
    }

    bars = new UniverseBars;
    barsArea_ = new QScrollArea(this);
    barsArea_->setWidget(bars);
    barsArea_->setWidgetResizable(true);
    barsArea_->setFrameShape(QFrame::NoFrame);

    table = new QTableView(this);
    table->setModel(sorted_);
    // Delegates are set by the RigModel's column numbers; the sort proxy keeps the columns as they
    // are, so these numbers hold in the view too.
    table->setItemDelegateForColumn(RigModel::Type, new FixtureTypeDelegate(*model_, table));
    table->setItemDelegateForColumn(RigModel::Profile,
        new ProfileDelegate(
            [this]() -> const auto& { return model_->profiles(); }, table));
    const auto tableKey = [this](QKeySequence keys, std::function<void()> action) {
        // A WidgetShortcut fires only while the table itself has focus, so an open cell editor
        // keeps its own copy and paste.
        auto* shortcut = new QShortcut(keys, table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [action = std::move(action)] { platform::guarded(action); });
    };
    tableKey(QKeySequence::Copy, [this] { copyCells(); });
    tableKey(QKeySequence::Paste, [this] { pasteCells(); });
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    table->setAlternatingRowColors(true);
    // No sort until the user asks: the table shows the rig's own order.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    // One width per column in column order; a new column needs its width added here.
    const int widths[RigModel::Count] = {60, 120, 120, 64, 60, 64, 80, 90, 90, 110, 130, 240, 300};
    for (int c = 0; c < RigModel::Count; ++c)
        table->setColumnWidth(c, widths[c]);

    // As a child of the viewport the label floats over the cells, and it is placed in the
    // viewport's coordinates, the same ones visualRect returns.
    refusal = new QLabel(table->viewport());
    refusal->setObjectName(QStringLiteral("refusal"));
    refusal->setWordWrap(true);
    refusal->setAutoFillBackground(true);
    refusal->setFrameShape(QFrame::Box);
    refusal->setMargin(3);
    QPalette refusalColours = refusal->palette();
    refusalColours.setColor(QPalette::WindowText, kProblemText);
    refusalColours.setColor(QPalette::Window, QColor(255, 240, 240));
    refusal->setPalette(refusalColours);
    refusal->hide();
    // The refusal stands until the person moves on or edits again.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, refusal, &QWidget::hide);
    connect(&model_->history(), &QUndoStack::indexChanged, refusal, &QWidget::hide);

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusArea_ = new QScrollArea(this);
    statusArea_->setWidget(status);
    statusArea_->setWidgetResizable(true);
    statusArea_->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling the text wraps to the area's width, which is the height fitStatus
    // works out.
    statusArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(barsArea_);
    // The table takes all spare height; fitStatus and refreshViews give the bars and the status
    // fixed heights.
    layout->addWidget(table, 1);
    layout->addWidget(statusArea_);
    resize(1300, 700);
}

// Rebuilds everything from the model: the bars, then a status of counts, the check summary, the
// last action, the read problems, the unread rows and the problems of the profiles and colours
// files, then the title with " *" while modified.
void RigWindow::refreshViews()
{
    const rig::Rig& rig = model_->rig();
    bars->showPlan(rig::patchPlan(rig, model_->view()), rig, model_->view());
    barsArea_->setFixedHeight(std::min(kBarsMaxHeight, bars->sizeHint().height()));
    // Universes are counted once each: fixtures on universes 1, 1 and 2 count as two universes.
    std::set<int> universes;
    for (const rig::Fixture& fixture : rig.fixtures)
        universes.insert(fixture.universe);
    QString text = QString::fromStdString(types::counted(rig.fixtures.size(), "fixture", "fixtures") + " on "
        + types::counted(universes.size(), "universe", "universes") + ", "
        + types::counted(model_->problems().size(), "problem", "problems"));
    // The check summary is shown only once at least one fixture has a check result.
    if (std::any_of(rig.fixtures.begin(), rig.fixtures.end(),
            [](const rig::Fixture& f) { return f.check.result != rig::CheckResult::NotChecked; }))
        text += QStringLiteral("; checked: ") + QString::fromStdString(rig::checkSummary(rig.fixtures));
    if (!lastAction_.isEmpty())
        text += '\n' + lastAction_;
    if (!readProblems_.isEmpty())
        text += '\n' + readProblems_;
    text += unreadRowsText();
    for (const std::string& problem : profileProblems_)
        text += QStringLiteral("\nProfiles file: ") + QString::fromStdString(problem);
    for (const std::string& problem : colourProblems_)
        text += QStringLiteral("\nType colours file: ") + QString::fromStdString(problem);
    setStatusText(text);
    setWindowTitle(QStringLiteral("Rig - %1%2")
            .arg(platform::textFromBytes(documentName()), model_->modified() ? QStringLiteral(" *") : QString()));
}

// Lists only the kept rows that carry a reason. The text starts with a newline so it can be
// appended to the status, and it says "is" and "it is" for one row, "are" and "they are"
// otherwise.
QString RigWindow::unreadRowsText() const
{
    QStringList lines;
    for (const rig::KeptRow& kept : model_->rig().file.keptRows)
        if (!kept.why.empty())
            lines << platform::textFromBytes(rig::rowProblemText({kept.line, kept.why}));
    if (lines.isEmpty())
        return {};
    const bool one = lines.size() == 1;
    return QStringLiteral("\n%1 could not be read and %2 kept in the file as %3 (at the end of the table, to mend "
                          "or remove):\n")
               .arg(QString::fromStdString(types::counted(lines.size(), "row", "rows")),
                   one ? QStringLiteral("is") : QStringLiteral("are"),
                   one ? QStringLiteral("it is") : QStringLiteral("they are"))
        + lines.join('\n');
}

// The rig file's name; otherwise the name of the file Save writes back into; otherwise "New rig".
std::string RigWindow::documentName() const
{
    if (file_)
        return file_->filename().string();
    const rig::Rig& shown = model_->rig();
    return exports::canSaveBack(shown) ? shown.source->path.filename().string() : std::string("New rig");
}

// The refresh comes first so the message lands above fresh status text. The message is not stored,
// so the next refresh drops it.
void RigWindow::showStatus(const QString& text)
{
    refreshViews();
    setStatusText(text + '\n' + status->text());
}

void RigWindow::setStatusText(const QString& text)
{
    status->setText(text);
    fitStatus();
}

// The scroll bar's width is taken off in case it appears, and the width is kept at least 1 for an
// area not yet laid out. The height fits the wrapped text, up to kStatusMaxLines lines.
void RigWindow::fitStatus()
{
    const int width = statusArea_->width() - statusArea_->verticalScrollBar()->sizeHint().width();
    const int wanted = status->heightForWidth(std::max(width, 1));
    statusArea_->setFixedHeight(std::min(wanted, kStatusMaxLines * status->fontMetrics().lineSpacing()));
}

void RigWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitStatus();  // the status wraps anew
}

// True means the caller may go on. A Save that is declined or cancelled returns false and stops
// the caller like Cancel does; a Save that throws passes the error up.
bool RigWindow::settleUnsaved()
{
    if (!model_->modified())
        return true;
    switch (environment_.askUnsaved(this)) {
    case UnsavedAnswer::Save:
        return save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

// The path is stored absolute so that reopening it at start does not depend on the working
// directory.
void RigWindow::rememberFile(const std::filesystem::path& path)
{
    platform::IniFile settings(environment_.settingsFile);
    settings.writeString(keys::kRigSection, keys::kRigLastFile, std::filesystem::absolute(path).string());
    settings.save();
}

// Runs from the checkbox's signal, so a settings file that cannot be written is reported in the
// status and not thrown.
void RigWindow::rememberTypePages(bool checked)
{
    try {
        platform::IniFile settings(environment_.settingsFile);
        settings.writeInteger(keys::kRigSection, keys::kRigTypePages, checked ? 1 : 0);
        settings.save();
    } catch (const std::exception& error) {
        showStatus(QString::fromUtf8(error.what()));
    }
}

void RigWindow::open()
{
    if (!settleUnsaved())
        return;
    // The chooser starts at the current rig file, or else at the settings file's folder.
    const std::optional<std::filesystem::path> path
        = environment_.chooseOpenPath(this, file_.value_or(environment_.settingsFile.parent_path()));
    if (!path)
        return;
    openFile(*path);
    // Only a rig CSV sets file_, so only it is remembered and reopened at start; imported patches
    // are not.
    if (file_)
        rememberFile(*path);
}

// Reads, refuses, matches the fixtures against the library and only then replaces the window's
// state. A refusal therefore throws before anything changes, and the rig shown stays.
void RigWindow::openFile(const std::filesystem::path& path)
{
    rig::PatchImport import = rig::readPatchFile(path.string());
    if (import.refusal)
        throw rig::RigFileError(rig::refusalText(path.string(), *import.refusal));
    fixtures::matchImport(*library_, import, path.string());
    // A patch from another program is imported: it becomes a rig not yet
    // saved, except a QLC+ workspace or an MVR scene, which Save saves back into.
    const bool rigFile = import.format == rig::kCsvFormat;
    const bool savesBack = exports::canSaveBack(import.rig);
    readProblems_.clear();
    if (!rigFile) {
        // An import keeps the whole import report; a rig CSV keeps only its notes, since
        // unreadRowsText reports its unread rows.
        readProblems_ = QString::fromStdString(rig::importReport(import)).trimmed();
    } else {
        // The rows that could not be read are the table's, and the status line's while they are.
        QStringList lines;
        for (const std::string& note : import.notes)
            lines << platform::textFromBytes(note);
        readProblems_ = lines.join('\n');
    }
    // Each note of the fixture library goes on its own line with a prefix, after the file's own
    // problems.
    for (const std::string& note : library_->notes())
        readProblems_ += QStringLiteral("\nFixture definitions: ") + QString::fromStdString(note);
    // At most one of file_ and importedFrom_ is set: file_ for a rig CSV, importedFrom_ for
    // anything else.
    file_ = rigFile ? std::optional(path) : std::nullopt;
    importedFrom_ = rigFile ? std::nullopt : std::optional(path);
    lastAction_.clear();
    model_->setRig(std::move(import.rig));
    // An import that cannot be saved back counts as unsaved from the start, so leaving it asks
    // first. A rig CSV and a file that saves back start unmodified.
    model_->setModified(!rigFile && !savesBack);
    refreshViews();
}

// Without a rig file, Save writes back into the imported file when that is possible and otherwise
// asks for a CSV. If the write throws, the rig stays modified.
bool RigWindow::save()
{
    if (!file_ && exports::canSaveBack(model_->rig()))
        return saveBack();
    if (!file_)
        return saveAs();
    rig::writeRigFile(*file_, model_->rig());
    lastAction_ = QStringLiteral("Saved to %1").arg(QString::fromStdString(file_->string()));
    model_->setModified(false);
    return true;
}

bool RigWindow::saveAs()
{
    const std::optional<std::filesystem::path> path = environment_.chooseSavePath(this, proposedBase());
    if (!path)
        return false;
    // Writing comes first; if it throws, file_, the read problems and the modified flag stay as
    // they were.
    rig::writeRigFile(*path, model_->rig());
    file_ = *path;
    // The rig is now its own file: what the import said of the other program's file is past.
    if (importedFrom_)
        readProblems_.clear();
    // From now on file_ is set, so the next Save writes this CSV and not the imported file.
    importedFrom_.reset();
    lastAction_ = QStringLiteral("Saved to %1").arg(QString::fromStdString(path->string()));
    model_->setModified(false);
    rememberFile(*path);
    return true;
}

// Plans the write against the library's definitions, shows the change summary and notes, and
// commits only if the person agrees. A decline returns false, which settleUnsaved treats as
// Cancel.
bool RigWindow::saveBack()
{
    const exports::SaveBackPlan plan = exports::planSaveBack(model_->rig(), definitions());
    const QString file = QString::fromStdString(plan.path.filename().string());
    QString question;
    if (plan.changedOnDisk)
        question = QStringLiteral("\"%1\" has changed on disk since the rig was read from it. Saving writes the "
                                  "rig's patch into the file as it is now.\n\n")
                       .arg(file);
    QString summary = QString::fromStdString(exports::changeSummary(plan.report));
    summary[0] = summary[0].toUpper();
    question += QStringLiteral("Save the rig into \"%1\"?\n%2.").arg(file, summary);
    QStringList details;
    for (const std::string& note : plan.report.notes)
        details << QString::fromStdString(note);
    if (!environment_.askSaveBack(this, question, details.join('\n'), plan.changedOnDisk))
        return false;
    // The commit works on a copy, and the model then takes the whole changed rig through setRig.
    rig::Rig saved = model_->rig();
    exports::commitSaveBack(plan, saved);
    model_->setRig(std::move(saved));
    model_->setModified(false);
    showStatus(QString::fromStdString(exports::saveReportText(plan.path, plan.report)));
    return true;
}

exports::DefinitionLookup RigWindow::definitions() const
{
    // With no library the lookup is empty.
    return model_->library() ? exports::libraryLookup(*model_->library()) : exports::DefinitionLookup();
}

void RigWindow::exportAs(const char* extension)
{
    // The base is the rig file, else the file Save writes back into, else "rig" in the settings
    // folder; with ".mvr", "show/rig.csv" becomes "show/rig.mvr". Exporting changes neither file_
    // nor the modified flag.
    const std::filesystem::path base = file_.value_or(
        exports::canSaveBack(model_->rig()) ? model_->rig().source->path : environment_.settingsFile.parent_path() / "rig");
    const std::optional<std::filesystem::path> path = environment_.chooseExportPath(this, withExtension(base, extension));
    if (!path)
        return;
    const exports::PatchFormat format = std::string_view(extension) == ".mvr" ? exports::PatchFormat::MvrScene
                                                                              : exports::PatchFormat::QlcWorkspace;
    const exports::SaveReport report = exports::exportRig(*path, model_->rig(), format, definitions());
    showStatus(QString::fromStdString(exports::saveReportText(*path, report)));
}

void RigWindow::addThisRun()
{
    AddRunDialog dialog(model_->rig(), model_->profiles(), environment_.currentRun(), this);
    // The environment's hook can run the dialog in place of exec; fixtures are added only when it
    // is accepted.
    const int result = environment_.runAddRunDialog ? environment_.runAddRunDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        model_->addFixtures(dialog.fixtures());
}

void RigWindow::removeSelected()
{
    // The selection is in the view's sorted rows and has to be mapped to rig rows before anything
    // is removed.
    model_->removeRows(sorted_->rigRows(table->selectionModel()->selectedRows()));
}

int RigWindow::rigRow(int tableRow) const
{
    // Maps a view row to a rig row through its first cell.
    return sorted_->mapToSource(sorted_->index(tableRow, 0)).row();
}

std::optional<int> RigWindow::selectedFixture() const
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // Only the first entry of the selection counts, and a row that could not be read gives none,
    // since it is no fixture.
    const int row = rigRow(selected.front().row());
    return model_->unreadRow(row) ? std::nullopt : std::optional(row);
}

void RigWindow::copyCells()
{
    QModelIndexList cells = table->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    // Sorting by view row, then column, puts the cells in the order they are shown. Tabs go
    // between the cells of a row, newlines between rows, and a newline at the end: cells a and b
    // on one row and c below give "a\tb\nc\n".
    std::sort(cells.begin(), cells.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
    });
    QString text;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += cells[i].row() != cells[i - 1].row() ? '\n' : '\t';
        text += cells[i].data(Qt::EditRole).toString();
    }
    QApplication::clipboard()->setText(text + '\n');
}

void RigWindow::pasteCells()
{
    const QModelIndex at = table->currentIndex();
    // The model parses the clipboard from the current cell, mapped to its rig row and column.
    if (at.isValid())
        model_->paste(sorted_->mapToSource(at), QApplication::clipboard()->text());
}

void RigWindow::showRefusal(const QModelIndex& cell, const QString& reason)
{
    // visualRect gives the cell's place in the viewport's coordinates, where the label lives.
    const QRect place = table->visualRect(sorted_->mapFromSource(cell));
    refusal->setText(reason);
    // The label is at least as wide as the cell and at least half the viewport. In an 800 wide
    // viewport, a cell at x 700 with a 400 wide label is moved left to x 400.
    refusal->setMaximumWidth(std::max(place.width(), table->viewport()->width() / 2));
    refusal->adjustSize();
    const int below = place.bottom() + 1;
    refusal->move(std::max(0, std::min(place.left(), table->viewport()->width() - refusal->width())),
        below + refusal->height() <= table->viewport()->height() ? below
                                                                 : std::max(0, place.top() - refusal->height()));
    refusal->show();
    // Raised so that it shows above any editor open in the viewport.
    refusal->raise();
}

// Proposes the rig file, else the imported file with ".csv", else "rig.csv" in the settings
// folder.
std::filesystem::path RigWindow::proposedBase() const
{
    if (file_)
        return *file_;
    if (importedFrom_)
        return std::filesystem::path(*importedFrom_).replace_extension(".csv");
    return environment_.settingsFile.parent_path() / "rig.csv";
}

void RigWindow::printLabels()
{
    platform::IniFile settings(environment_.settingsFile);
    PrintChoices choices = readPrintChoices(settings, keys::kRigPrintSection);
    // Uses the environment's stock only when the rig's print settings hold none.
    if (settings.readString(keys::kRigPrintSection, keys::kPrintStock, "").empty())
        choices.stock = environment_.printChoices.stock;
    const std::filesystem::path base = proposedBase();
    PrintLabelsDialog dialog(environment_.catalogue(), choices,
        {.params = {},
            .nameText = {},
            .typeColor = {},
            .proposedPdfPath = withExtension(base, ".pdf").string(),
            .rig = model_->rig(),
            .profiles = model_->profiles(),
            .chosenColours = model_->chosenColours()},
        this);
    if (environment_.runPrintDialog)
        environment_.runPrintDialog(dialog);
    else
        dialog.exec();
    // The choices are saved however the dialog ended.
    writePrintChoices(settings, dialog.choices(), keys::kRigPrintSection);
    settings.save();
    if (dialog.savedPdf()) {
        lastAction_ = QStringLiteral("Labels saved to %1").arg(platform::textFromBytes(*dialog.savedPdf()));
        refreshViews();
    }
}

void RigWindow::patchSheet()
{
    const std::filesystem::path base = proposedBase();
    // The sheet is proposed beside the base as "<stem>-patch.pdf": "show/rig.csv" gives
    // "show/rig-patch.pdf".
    const std::filesystem::path proposed = base.parent_path() / (base.stem().string() + "-patch.pdf");
    const std::optional<std::filesystem::path> path = environment_.choosePdfPath(this, proposed);
    if (!path)
        return;
    // Pages per type are made only when the box is checked and a library is loaded.
    const std::optional<fixtures::TypesUsed> types = typePagesBox->isChecked() && model_->library()
        ? std::optional(fixtures::typesUsed(*model_->library(), model_->matches()))
        : std::nullopt;
    picture::writePatchSheetPdf(*path, model_->rig(), model_->view(),
        stock::systemPaperIsLetter() ? picture::PatchPaper::Letter : picture::PatchPaper::A4, {.title = documentName()},
        types ? &*types : nullptr);
    lastAction_ = QStringLiteral("Patch sheet saved to %1").arg(QString::fromStdString(path->string()));
    refreshViews();
}

void RigWindow::loadProfiles()
{
    // The file's problems are kept for the status, and the profiles it gave replace the model's.
    rig::ProfilesInForce loaded = rig::loadProfiles(rig::profilesFileBeside(environment_.settingsFile));
    profileProblems_ = std::move(loaded.problems);
    model_->setProfiles(std::move(loaded.profiles));
}

void RigWindow::loadTypeColours()
{
    rig::TypeColoursFile loaded = rig::loadTypeColours(rig::typeColoursFileBeside(environment_.settingsFile));
    colourProblems_ = std::move(loaded.problems);
    model_->setChosenColours(std::move(loaded.colours));
}

void RigWindow::chooseTypeColour()
{
    // Works on the first selected fixture; with none, it asks for a selection in the status.
    const std::optional<int> row = selectedFixture();
    if (!row) {
        showStatus(QStringLiteral("Select a fixture of the type to colour."));
        return;
    }
    const std::string& type = model_->rig().fixtures.at(static_cast<std::size_t>(*row)).type;
    const types::Rgb now = rig::typeColour(type, model_->chosenColours());
    const QString typeText = QString::fromStdString(type);
    std::optional<types::Rgb> chosen;
    if (environment_.chooseTypeColour) {
        chosen = environment_.chooseTypeColour(this, typeText, now);
    } else {
        const QColor colour = QColorDialog::getColor(QColor(now.red, now.green, now.blue), this,
            QStringLiteral("Colour of the type \"%1\"").arg(typeText));
        if (colour.isValid())
            chosen = types::Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                static_cast<std::uint8_t>(colour.blue())};
    }
    if (!chosen)
        return;
    // The colour is written to the file and then read back, so the model and the status show what
    // the file now holds.
    rig::saveTypeColour(rig::typeColoursFileBeside(environment_.settingsFile), type, *chosen);
    loadTypeColours();
}

void RigWindow::editProfiles()
{
    rig::DipProfile start = rig::defaultProfile();
    // Starts from the first selected fixture's profile, if it has one, and otherwise from the
    // default profile.
    if (const std::optional<int> row = selectedFixture())
        if (const rig::DipProfile* profile = model_->view().fixtures.at(static_cast<std::size_t>(*row)).profile)
            start = *profile;
    // A start that names a built-in profile loses its name, so the dialog begins unnamed.
    if (rig::findProfile(rig::builtInProfiles(), start.name))
        start.name.clear();
    ProfileDialog dialog(start, rig::profilesFileBeside(environment_.settingsFile), model_->profiles(), this);
    const int result = environment_.runProfileDialog ? environment_.runProfileDialog(dialog) : dialog.exec();
    // Only an accepted dialog reloads the profiles from their file.
    if (result == QDialog::Accepted)
        loadProfiles();
}

void RigWindow::checkPatch()
{
    // Uses the selected rows, or every row when none is selected, sorted by their place in the
    // view, so the fixtures are lit in the order they are shown.
    std::vector<int> tableRows;
    for (const QModelIndex& selected : table->selectionModel()->selectedRows())
        tableRows.push_back(selected.row());
    if (tableRows.empty())
        for (int row = 0; row < sorted_->rowCount(); ++row)
            tableRows.push_back(row);
    std::sort(tableRows.begin(), tableRows.end());
    std::vector<int> rows;
    for (const int tableRow : tableRows)
        rows.push_back(rigRow(tableRow));
    if (rows.empty())
        return;
    PatchCheckEnvironment patchCheck = environment_.patchCheck;
    // By default the DMX output connects to olad, and the raised channels file sits beside the
    // settings file.
    if (!patchCheck.makeOutput)
        patchCheck.makeOutput = [] { return rdm::connectDmxToOlad(rdm::kRequestTimeout); };
    if (patchCheck.raisedChannelsFile.empty())
        patchCheck.raisedChannelsFile = rig::raisedChannelsFileBeside(environment_.settingsFile);
    PatchCheckDialog dialog(*model_, std::move(rows), std::move(patchCheck), this);
    // When start returns false the dialog is never shown.
    if (!dialog.start())
        return;
    if (environment_.runCheckDialog)
        environment_.runCheckDialog(dialog);
    else
        dialog.exec();
}

void RigWindow::addressByRdm()
{
    const std::filesystem::path base = proposedBase();
    BusFactory makeBus = environment_.makeRdmBus;
    if (!makeBus)
        makeBus = [] { return rdm::connectToOlad(rdm::kRequestTimeout); };
    // The report is proposed beside the base as "<stem>-rdm.csv". storeUids gets the dialog's
    // pairs and stores a UID only on the fixtures paired by order; every other kind of pair is
    // skipped.
    RigRdmDialog dialog({.makeBus = std::move(makeBus),
                            .chooseReportPath = environment_.chooseReportPath,
                            .proposedReport = base.parent_path() / (base.stem().string() + "-rdm.csv"),
                            .storeUids =
                                [this](const std::vector<rdm::FixturePair>& pairs) {
                                    // The dialog is modal: the rows are the fixtures it was given.
                                    std::vector<std::pair<int, rig::Fixture>> stored;
                                    for (const rdm::FixturePair& pair : pairs) {
                                        if (pair.by != rdm::PairedBy::Order)
                                            continue;
                                        // pair.fixture indexes the rig's fixtures. The fixture is
                                        // copied, given its device's UID, and all of them are
                                        // changed together in one undo step.
                                        rig::Fixture fixture = model_->rig().fixtures.at(pair.fixture);
                                        fixture.rdmUid = pair.device.uid;
                                        stored.emplace_back(static_cast<int>(pair.fixture), std::move(fixture));
                                    }
                                    model_->changeFixtures(std::move(stored), QStringLiteral("Store RDM UIDs"));
                                },
                            .definitionNames = fixtures::definitionNames(model_->matches())},
        model_->rig().fixtures, this);
    if (environment_.runRdmDialog)
        environment_.runRdmDialog(dialog);
    else
        dialog.exec();
}

void RigWindow::closeEvent(QCloseEvent* event)
{
    // If settleUnsaved throws, settled stays false and the window stays open.
    bool settled = false;
    platform::guarded([&] { settled = settleUnsaved(); });
    if (settled)
        event->accept();
    else
        event->ignore();
}

}  // namespace window
