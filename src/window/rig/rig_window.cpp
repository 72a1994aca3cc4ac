#include "window/rig/rig_window.h"

#include "exports/save_back.h"
#include "picture/patch_sheet.h"
#include "platform/application.h"
#include "platform/ini_file.h"
#include "rdm/ola_bus.h"
#include "rig/fixture_profile.h"
#include "imports/patch_file.h"
#include "rig/rig_file.h"
#include "rig/run_fixtures.h"
#include "stock/system_paper.h"
#include "window/print/print_dialog.h"
#include "window/rig/profile_dialog.h"
#include "window/rig/rig_model.h"
#include "window/main/settings_keys.h"
#include "window/rig/universe_bars.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace window {

namespace keys = settings_keys;

namespace {

constexpr int kBarsMaxHeight = 140;

std::optional<std::filesystem::path> askPath(
    QWidget* parent, const char* title, const char* filter, const std::filesystem::path& proposed, bool save)
{
    QFileDialog dialog(parent, QString::fromUtf8(title));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromUtf8(filter));
    if (save)
        dialog.setDefaultSuffix(QString::fromUtf8(filter).section('.', -1).remove(')'));
    dialog.selectFile(QString::fromStdString(proposed.string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::filesystem::path withExtension(std::filesystem::path path, const char* extension)
{
    return path.replace_extension(extension);
}

}  // namespace

RigWindow::RigWindow(RigWindowEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), environment_(std::move(environment)), model_(new RigModel(this))
{
    if (!environment_.chooseOpenPath)
        environment_.chooseOpenPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return askPath(owner, "Open rig",
                "Rigs and patches (*.csv *.qxw *.mvr *.xml);;Rig *.csv (*.csv);;QLC+ workspace *.qxw (*.qxw);;"
                "MVR scene *.mvr (*.mvr);;Vectorworks data exchange *.xml (*.xml);;All files (*)",
                proposed, false);
        };
    if (!environment_.chooseSavePath)
        environment_.chooseSavePath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return askPath(owner, "Save rig", "Rig *.csv (*.csv)", proposed, true);
        };
    if (!environment_.choosePdfPath)
        environment_.choosePdfPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return askPath(owner, "Save patch sheet", "PDF *.pdf (*.pdf)", proposed, true);
        };
    if (!environment_.chooseExportPath)
        environment_.chooseExportPath = [](QWidget* owner, const std::filesystem::path& proposed) {
            return proposed.extension() == ".mvr"
                ? askPath(owner, "Export as MVR", "MVR scene *.mvr (*.mvr)", proposed, true)
                : askPath(owner, "Export as QLC+ workspace", "QLC+ workspace *.qxw (*.qxw)", proposed, true);
        };
    if (!environment_.askSaveBack)
        environment_.askSaveBack = [](QWidget* owner, const QString& question, const QString& details, bool warning) {
            QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, QStringLiteral("Rig"), question,
                QMessageBox::Save | QMessageBox::Cancel, owner);
            box.setDetailedText(details);
            box.setDefaultButton(warning ? QMessageBox::Cancel : QMessageBox::Save);
            return box.exec() == QMessageBox::Save;
        };
    if (!environment_.askUniverse)
        environment_.askUniverse = [](QWidget* owner) -> std::optional<int> {
            bool ok = false;
            const int universe = QInputDialog::getInt(owner, QStringLiteral("Add this run"),
                QStringLiteral("Universe for the run:"), 1, rig::kFirstUniverse, rig::kLastUniverse, 1, &ok);
            return ok ? std::optional<int>(universe) : std::nullopt;
        };
    if (!environment_.askUnsaved)
        environment_.askUnsaved = [](QWidget* owner) {
            const auto answer = QMessageBox::question(owner, QStringLiteral("Rig"),
                QStringLiteral("The rig has changes that are not saved. Save them?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
            return answer == QMessageBox::Save   ? UnsavedAnswer::Save
                : answer == QMessageBox::Discard ? UnsavedAnswer::Discard
                                                 : UnsavedAnswer::Cancel;
        };
    buildControls();
    model_->onRefused = [this](const QString& reason) { showStatus(reason); };
    model_->onChanged = [this] { refreshViews(); };
    loadProfiles();

    const platform::IniFile settings(environment_.settingsFile);
    const std::string last = settings.readString(keys::kRigSection, keys::kRigLastFile, "");
    if (!last.empty()) {
        try {
            openFile(last);
        } catch (const std::exception& error) {
            showStatus(QString::fromUtf8(error.what()));
        }
    }
    refreshViews();
}

RigWindow::~RigWindow() = default;

void RigWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Rig"));
    const auto button = [this](const char* text, std::function<void()> action) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { platform::guarded(action); });
        return b;
    };
    openButton = button("Open…", [this] { open(); });
    saveButton = button("Save", [this] { save(); });
    saveAsButton = button("Save As…", [this] { saveAs(); });
    exportQlcButton = button("Export as QLC+ workspace…", [this] { exportAs(".qxw"); });
    exportMvrButton = button("Export as MVR…", [this] { exportAs(".mvr"); });
    addRunButton = button("Add this run", [this] { addThisRun(); });
    removeButton = button("Remove", [this] { removeSelected(); });
    printButton = button("Print labels…", [this] { printLabels(); });
    patchSheetButton = button("Patch sheet…", [this] { patchSheet(); });
    profilesButton = button("Profiles…", [this] { editProfiles(); });
    rdmButton = button("Address by RDM…", [this] { addressByRdm(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {openButton, saveButton, saveAsButton, exportQlcButton, exportMvrButton, addRunButton, removeButton, printButton,
             patchSheetButton, profilesButton, rdmButton})
        buttons->addWidget(b);
    buttons->addStretch();

    bars = new UniverseBars;
    barsArea_ = new QScrollArea(this);
    barsArea_->setWidget(bars);
    barsArea_->setWidgetResizable(true);
    barsArea_->setFrameShape(QFrame::NoFrame);

    table = new QTableView(this);
    table->setModel(model_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    table->setAlternatingRowColors(true);
    // No sort until the user asks: the rig keeps its own order.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    const int widths[RigModel::Count] = {60, 120, 120, 64, 60, 64, 80, 90, 56, 110, 110, 300};
    for (int c = 0; c < RigModel::Count; ++c)
        table->setColumnWidth(c, widths[c]);

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(barsArea_);
    layout->addWidget(table, 1);
    layout->addWidget(status);
    resize(1300, 700);
}

void RigWindow::refreshViews()
{
    const rig::Rig& rig = model_->rig();
    bars->showPlan(rig::patchPlan(rig, model_->problems()));
    barsArea_->setFixedHeight(std::min(kBarsMaxHeight, bars->sizeHint().height()));
    std::set<int> universes;
    for (const rig::Fixture& fixture : rig.fixtures)
        universes.insert(fixture.universe);
    QString text = QStringLiteral("%1 fixtures on %2 universes, %3 problems")
                       .arg(rig.fixtures.size())
                       .arg(universes.size())
                       .arg(model_->problems().size());
    if (!readProblems_.isEmpty())
        text += '\n' + readProblems_;
    for (const std::string& problem : profileProblems_)
        text += QStringLiteral("\nProfiles file: ") + QString::fromStdString(problem);
    status->setText(text);
    const rig::Rig& shown = model_->rig();
    const QString name = file_          ? QString::fromStdString(file_->filename().string())
        : exports::canSaveBack(shown) ? QString::fromStdString(shown.source->path.filename().string())
                                      : QStringLiteral("New rig");
    setWindowTitle(QStringLiteral("Rig - %1%2").arg(name, model_->modified() ? QStringLiteral(" *") : QString()));
}

void RigWindow::showStatus(const QString& text)
{
    refreshViews();
    status->setText(text + '\n' + status->text());
}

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

void RigWindow::rememberFile(const std::filesystem::path& path)
{
    platform::IniFile settings(environment_.settingsFile);
    settings.writeString(keys::kRigSection, keys::kRigLastFile, std::filesystem::absolute(path).string());
    settings.save();
}

void RigWindow::open()
{
    if (!settleUnsaved())
        return;
    const std::optional<std::filesystem::path> path
        = environment_.chooseOpenPath(this, file_.value_or(environment_.settingsFile.parent_path()));
    if (!path)
        return;
    openFile(*path);
    if (file_)
        rememberFile(*path);
}

void RigWindow::openFile(const std::filesystem::path& path)
{
    rig::PatchImport import = rig::readPatchFile(path.string());
    if (import.refusal)
        throw rig::RigFileError(rig::refusalText(path.string(), *import.refusal));
    // A patch from another program is imported: it becomes a rig not yet
    // saved, except a QLC+ workspace or an MVR scene, which Save saves back into.
    const bool rigFile = import.format == rig::kCsvFormat;
    const bool savesBack = exports::canSaveBack(import.rig);
    readProblems_.clear();
    if (!rigFile) {
        readProblems_ = QString::fromStdString(rig::importReport(import)).trimmed();
    } else if (!import.skipped.empty()) {
        readProblems_ = QStringLiteral("%1 rows could not be read and are kept in the file as they are:")
                            .arg(import.skipped.size());
        for (const std::string& problem : import.skipped)
            readProblems_ += '\n' + QString::fromStdString(problem);
    }
    file_ = rigFile ? std::optional(path) : std::nullopt;
    model_->setRig(std::move(import.rig));
    model_->setModified(!rigFile && !savesBack);
    refreshViews();
}

bool RigWindow::save()
{
    if (!file_ && exports::canSaveBack(model_->rig()))
        return saveBack();
    if (!file_)
        return saveAs();
    rig::writeRigFile(*file_, model_->rig());
    model_->setModified(false);
    refreshViews();
    return true;
}

bool RigWindow::saveAs()
{
    const std::optional<std::filesystem::path> path
        = environment_.chooseSavePath(this, file_.value_or(environment_.settingsFile.parent_path() / "rig.csv"));
    if (!path)
        return false;
    rig::writeRigFile(*path, model_->rig());
    file_ = *path;
    model_->setModified(false);
    rememberFile(*path);
    refreshViews();
    return true;
}

bool RigWindow::saveBack()
{
    const exports::SaveBackPlan plan = exports::planSaveBack(model_->rig());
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
    rig::Rig saved = model_->rig();
    exports::commitSaveBack(plan, saved);
    model_->setRig(std::move(saved));
    model_->setModified(false);
    showStatus(QString::fromStdString(exports::saveReportText(plan.path, plan.report)));
    return true;
}

void RigWindow::exportAs(const char* extension)
{
    const std::filesystem::path base = file_.value_or(
        exports::canSaveBack(model_->rig()) ? model_->rig().source->path : environment_.settingsFile.parent_path() / "rig");
    const std::optional<std::filesystem::path> path = environment_.chooseExportPath(this, withExtension(base, extension));
    if (!path)
        return;
    const exports::PatchFormat format = std::string_view(extension) == ".mvr" ? exports::PatchFormat::MvrScene
                                                                              : exports::PatchFormat::QlcWorkspace;
    const exports::SaveReport report = exports::exportRig(*path, model_->rig(), format);
    showStatus(QString::fromStdString(exports::saveReportText(*path, report)));
}

void RigWindow::addThisRun()
{
    const std::optional<int> universe = environment_.askUniverse(this);
    if (!universe)
        return;
    const RunToAdd run = environment_.currentRun();
    model_->addFixtures(rig::runFixtures(run.params, run.typeText, run.nameText, run.typeColor, *universe));
}

void RigWindow::removeSelected()
{
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    model_->removeRows(std::move(rows));
}

void RigWindow::printLabels()
{
    if (environment_.runPrintDialog) {
        environment_.runPrintDialog(this);
        return;
    }
    const std::filesystem::path base = file_.value_or(environment_.settingsFile.parent_path() / "rig.csv");
    PrintLabelsDialog dialog(environment_.catalogue(), environment_.printChoices,
        {.params = {},
            .nameText = {},
            .typeColor = {},
            .proposedPdfPath = withExtension(base, ".pdf").string(),
            .rig = model_->rig(),
            .profiles = model_->profiles()},
        this);
    dialog.exec();
    environment_.printChoices = dialog.choices();
}

void RigWindow::patchSheet()
{
    const std::filesystem::path base = file_.value_or(environment_.settingsFile.parent_path() / "rig.csv");
    const std::filesystem::path proposed = base.parent_path() / (base.stem().string() + "-patch.pdf");
    const std::optional<std::filesystem::path> path = environment_.choosePdfPath(this, proposed);
    if (!path)
        return;
    picture::writePatchSheetPdf(*path, model_->rig(),
        stock::systemPaperIsLetter() ? picture::PatchPaper::Letter : picture::PatchPaper::A4, model_->profiles());
}

void RigWindow::loadProfiles()
{
    rig::ProfilesInForce loaded = rig::loadProfiles(rig::profilesFileBeside(environment_.settingsFile));
    profileProblems_ = std::move(loaded.problems);
    model_->setProfiles(std::move(loaded.profiles));
}

void RigWindow::editProfiles()
{
    rig::DipProfile start = rig::defaultProfile();
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        const rig::Fixture& fixture = model_->rig().fixtures.at(static_cast<std::size_t>(selected.front().row()));
        if (const rig::DipProfile* profile = rig::ProfileResolver(model_->profiles())(fixture).profile)
            start = *profile;
    }
    if (rig::findProfile(rig::builtInProfiles(), start.name))
        start.name.clear();
    ProfileDialog dialog(start, rig::profilesFileBeside(environment_.settingsFile), model_->profiles(), this);
    const int result = environment_.runProfileDialog ? environment_.runProfileDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        loadProfiles();
}

void RigWindow::addressByRdm()
{
    const std::filesystem::path base = file_.value_or(environment_.settingsFile.parent_path() / "rig.csv");
    BusFactory makeBus = environment_.makeRdmBus;
    if (!makeBus)
        makeBus = [] { return rdm::connectToOlad(rdm::kRequestTimeout); };
    RigRdmDialog dialog(
        {.makeBus = std::move(makeBus),
            .chooseReportPath = environment_.chooseReportPath,
            .proposedReport = base.parent_path() / (base.stem().string() + "-rdm.csv"),
            .storeUids =
                [this](const std::vector<rdm::FixturePair>& pairs) {
                    // The dialog is modal: the rows are the fixtures it was given.
                    for (const rdm::FixturePair& pair : pairs) {
                        const QModelIndex cell = model_->index(static_cast<int>(pair.fixture), RigModel::RdmUid);
                        if (pair.by == rdm::PairedBy::Order
                            && cell.data().toString() != QString::fromStdString(pair.device.uid))
                            model_->setData(cell, QString::fromStdString(pair.device.uid), Qt::EditRole);
                    }
                }},
        model_->rig().fixtures, this);
    if (environment_.runRdmDialog)
        environment_.runRdmDialog(dialog);
    else
        dialog.exec();
}

void RigWindow::closeEvent(QCloseEvent* event)
{
    bool settled = false;
    platform::guarded([&] { settled = settleUnsaved(); });
    if (settled)
        event->accept();
    else
        event->ignore();
}

}  // namespace window
