#include "window/rig/rig_window.h"

#include "fixtures/matching.h"
#include "imports/patch_file.h"
#include "picture/patch_sheet.h"
#include "platform/application.h"
#include "platform/byte_text.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "rdm/ola_bus.h"
#include "rig/fixture_profile.h"
#include "rig/rig_file.h"
#include "rig/run_fixtures.h"
#include "rig/type_colour_file.h"
#include "stock/system_paper.h"
#include "window/main/settings_keys.h"
#include "window/print/print_dialog.h"
#include "window/rig/fixture_search.h"
#include "window/rig/profile_dialog.h"
#include "window/rig/rig_model.h"
#include "window/rig/universe_bars.h"

#include <QCloseEvent>
#include <QColorDialog>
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

std::filesystem::path withExtension(std::filesystem::path path, const char* extension)
{
    return path.replace_extension(extension);
}

}  // namespace

RigWindow::RigWindow(RigWindowEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), environment_(std::move(environment)),
      library_(std::make_unique<fixtures::Library>(
          environment_.packageFixtures, fixtures::userFolderBeside(environment_.settingsFile))),
      model_(new RigModel(this))
{
    model_->setLibrary(library_.get());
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
    loadTypeColours();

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
    addRunButton = button("Add this run", [this] { addThisRun(); });
    removeButton = button("Remove", [this] { removeSelected(); });
    printButton = button("Print labels…", [this] { printLabels(); });
    patchSheetButton = button("Patch sheet…", [this] { patchSheet(); });
    profilesButton = button("Profiles…", [this] { editProfiles(); });
    typeColourButton = button("Type colour…", [this] { chooseTypeColour(); });
    typeColourButton->setToolTip(QStringLiteral("The colour of the selected fixture's type, on every fixture of it"));
    rdmButton = button("Address by RDM…", [this] { addressByRdm(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {openButton, saveButton, saveAsButton, addRunButton, removeButton, printButton,
             patchSheetButton, profilesButton, typeColourButton, rdmButton})
        buttons->addWidget(b);
    buttons->addStretch();

    bars = new UniverseBars;
    barsArea_ = new QScrollArea(this);
    barsArea_->setWidget(bars);
    barsArea_->setWidgetResizable(true);
    barsArea_->setFrameShape(QFrame::NoFrame);

    table = new QTableView(this);
    table->setModel(model_);
    table->setItemDelegateForColumn(RigModel::Type, new FixtureTypeDelegate(*model_, table));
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
    const int widths[RigModel::Count] = {60, 120, 120, 64, 60, 64, 80, 90, 56, 110, 110, 240, 300};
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
    bars->showPlan(rig::patchPlan(rig, model_->view()));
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
    for (const std::string& problem : colourProblems_)
        text += QStringLiteral("\nType colours file: ") + QString::fromStdString(problem);
    status->setText(text);
    setWindowTitle(
        QStringLiteral("Rig - %1%2").arg(platform::textFromBytes(documentName()), model_->modified() ? QStringLiteral(" *") : QString()));
}

std::string RigWindow::documentName() const
{
    return file_ ? file_->filename().string() : std::string("New rig");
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
    fixtures::matchImport(*library_, import, path.string());
    // A patch from another program is imported: it becomes a rig not yet
    // saved, so that saving never writes over the file it came from.
    const bool rigFile = import.format == rig::kCsvFormat;
    readProblems_.clear();
    if (!rigFile) {
        readProblems_ = QString::fromStdString(rig::importReport(import)).trimmed();
    } else {
        QStringList lines;
        for (const std::string& note : import.notes)
            lines << platform::textFromBytes(note);
        if (!import.skipped.empty())
            lines << QStringLiteral("%1 rows could not be read and are kept in the file as they are:")
                         .arg(import.skipped.size());
        for (const std::string& problem : import.skipped)
            lines << QString::fromStdString(problem);
        readProblems_ = lines.join('\n');
    }
    for (const std::string& note : library_->notes())
        readProblems_ += QStringLiteral("\nFixture definitions: ") + QString::fromStdString(note);
    file_ = rigFile ? std::optional(path) : std::nullopt;
    model_->setRig(std::move(import.rig));
    model_->setModified(!rigFile);
    refreshViews();
}

bool RigWindow::save()
{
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
            .profiles = model_->profiles(),
            .chosenColours = model_->chosenColours()},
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
    picture::writePatchSheetPdf(*path, model_->rig(), model_->view(),
        stock::systemPaperIsLetter() ? picture::PatchPaper::Letter : picture::PatchPaper::A4,
        {.title = documentName()});
}

void RigWindow::loadProfiles()
{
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
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        showStatus(QStringLiteral("Select a fixture of the type to colour."));
        return;
    }
    const auto row = static_cast<std::size_t>(selected.front().row());
    const std::string& type = model_->rig().fixtures.at(row).type;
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
    rig::saveTypeColour(rig::typeColoursFileBeside(environment_.settingsFile), type, *chosen);
    loadTypeColours();
}

void RigWindow::editProfiles()
{
    rig::DipProfile start = rig::defaultProfile();
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        const auto row = static_cast<std::size_t>(selected.front().row());
        if (const rig::DipProfile* profile = model_->view().fixtures.at(row).profile)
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
    bool settled = false;
    platform::guarded([&] { settled = settleUnsaved(); });
    if (settled)
        event->accept();
    else
        event->ignore();
}

}  // namespace window
