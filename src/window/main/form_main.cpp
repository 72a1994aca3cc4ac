/*
 * Builds the main window's controls from the layout tables, wires each table handler through a
 * depth counter, and keeps the label sheet in step with the controls. The constructor builds the
 * controls, then FormCreate reads the settings file into the bars, radio group, name box and save
 * dialog and draws once; the destructor runs FormDestroy, which writes the same values back. Every
 * handler ends in RepaintAddrDMX, which recomposes BmpFull only when the request differs from
 * composed_ and no outer handler is running, then refreshes the follow caption and the automatic
 * name. The print dialog and the rig window share one catalogue, loaded on first use.
 */
#include "window/main/form_main.h"

#include "fixtures/library.h"
#include "picture/save_picture.h"
#include "platform/application.h"
#include "platform/byte_text.h"
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/ini_file.h"
#include "platform/radio_group.h"
#include "platform/raster.h"
#include "platform/save_dialog.h"
#include "platform/scroll_bar.h"
#include "platform/settings_location.h"
#include "rdm/ola_bus.h"
#include "sheet/device_type.h"
#include "sheet/label_plan.h"
#include "sheet/texts.h"
#include "window/main/data_settings.h"
#include "window/main/form_layout.h"
#include "window/main/icons.h"
#include "window/print/print_dialog.h"
#include "window/rdm/rdm_dialog.h"
#include "window/rig/rig_window.h"
#include "window/main/settings_keys.h"
#include "window/main/sheet_view.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace window {

namespace {

namespace keys = settings_keys;

constexpr const char* kWindowCaption = "QUORVANE(R) Calculation of DMX512 addresses";

// The window's client area: every paint of it is a paint of the window.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void()> onPaint) : QWidget(parent), onPaint_(std::move(onPaint)) { }

protected:
    // Each paint event runs the stored callback, here FormPaint, through platform::guarded; the
    // event itself is not read.
    void paintEvent(QPaintEvent*) override { platform::guarded(onPaint_); }

private:
    std::function<void()> onPaint_;
};

// Counts the handlers that run one inside another, for as long as each runs,
// exceptions included.
class HandlerScope {
public:
    // The counter is raised on entry and lowered in the destructor, so a handler that leaves by an
    // exception still restores it; copying is deleted so one scope can never lower it twice.
    explicit HandlerScope(int& depth) : depth_(depth) { ++depth_; }
    ~HandlerScope() { --depth_; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    int& depth_;
};

void setCaption(QLabel* label, std::string_view caption)
{
    label->setText(QString::fromUtf8(caption));
    // Labels are placed by their top-left point only and the tables give them no width, so each
    // new text resizes its label.
    label->adjustSize();
}

// A folder's path as text that ends in the directory separator.
std::string withSeparator(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    // An empty path gets just the separator, so the result is never empty; on POSIX "/opt/app"
    // becomes "/opt/app/", while "/opt/app/" comes back as it is.
    if (text.empty() || text.back() != std::filesystem::path::preferred_separator)
        text += std::filesystem::path::preferred_separator;
    return text;
}

// A hint names the key that does the same, if there is one: "Print labels (Ctrl+P)".
void giveHint(QWidget* control, const char* hint, const char* keys = nullptr)
{
    // Controls without a hint keep their default cursor and tooltip duration; only hinted controls
    // get the pointing hand.
    if (!hint)
        return;
    QString text = QString::fromUtf8(hint);
    if (keys)
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(keys));
    control->setToolTip(text);
    control->setToolTipDuration(layout::kHintDurationMs);
    control->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TFormMain::TFormMain(FormEnvironment environment) : environment_(std::move(environment))
{
    // Controls are built before FormCreate because FormCreate reads and sets them; FormCreate
    // counts as a handler, so handlers that its changes to controls may run leave composition to
    // its own closing RepaintAddrDMX.
    buildControls();
    platform::guarded([this] {
        const HandlerScope scope(handlerDepth_);
        FormCreate();
    });
}

TFormMain::~TFormMain()
{
    // FormDestroy can still read every control here, since the child widgets are deleted only
    // after this body, by QWidget's destructor.
    platform::guarded([this] { FormDestroy(); });
}

void TFormMain::buildControls()
{
    setWindowIcon(gearChecklistIcon());
    // The fixed-size client sits inside a scroll area, so a window smaller than kClientSize
    // scrolls the controls instead of squeezing them.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);

    auto* client = new ClientArea(scroller, [this] { FormPaint(); });
    client->setMinimumSize(layout::kClientSize);
    scroller->setWidget(client);
    resize(layout::kClientSize);

    // Every handler is wired here, from the tables. Qt signals reach the
    // buttons' handlers through the guard; the controls guard their own.
    const auto handler = [this](layout::Handler onEvent) -> std::function<void()> {
        // A table row with no handler gets an empty std::function; otherwise the wrapper raises
        // handlerDepth_ around the call, which RepaintAddrDMX reads to tell whether it is nested.
        if (!onEvent)
            return {};
        return [this, onEvent] {
            const HandlerScope scope(handlerDepth_);
            (this->*onEvent)();
        };
    };

    for (const layout::Button& row : layout::kButtons) {
        auto* button = new QToolButton(client);
        button->setGeometry(row.geometry);
        button->setFocusPolicy(Qt::NoFocus);
        // Rows with an icon factory show the icon at iconSize square; the others show their
        // caption, and the follow button's caption is replaced on the first redraw.
        if (row.icon) {
            button->setIcon(row.icon());
            button->setIconSize({row.iconSize, row.iconSize});
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setText(QString::fromUtf8(row.caption));
        }
        // The shortcut works anywhere in the window, as buttons take no focus; giveHint adds the
        // same key text to the hint, e.g. "Save DMX to Picture (Ctrl+S)".
        if (row.keys)
            button->setShortcut(QKeySequence(QString::fromUtf8(row.keys)));
        giveHint(button, row.hint, row.keys);
        connect(button, &QToolButton::clicked, this, [run = handler(row.onClick)] { platform::guarded(run); });
        // The widget is stored through the table's member pointer, so the table alone decides
        // which member each control fills.
        this->*row.control = button;
    }

    for (const layout::Check& row : layout::kChecks) {
        auto* box = new platform::CheckBox(QString::fromUtf8(row.text), row.checked, client);
        box->setGeometry(row.geometry);
        box->setCursor(Qt::PointingHandCursor);
        box->onClick = handler(row.onClick);
        this->*row.control = box;
    }

    for (const layout::EditRow& row : layout::kEdits) {
        auto* edit = new platform::Edit(QString::fromUtf8(row.text), row.typingLimit, client);
        edit->setGeometry(row.geometry);
        edit->onChange = handler(row.onChange);
        this->*row.control = edit;
    }

    for (const layout::Bar& row : layout::kBars) {
        auto* label = new QLabel(client);
        label->move(row.labelPlace);
        // The label starts with the design caption; the bar's change handler later replaces it
        // with the caption for the bar's position.
        setCaption(label, row.designCaption);
        this->*row.label = label;

        // The bar starts at its design position; FormCreate then moves it to the stored one.
        auto* bar = new platform::ScrollBar(row.range, row.position, row.largeChange, client);
        bar->setGeometry(row.geometry);
        giveHint(bar, row.hint);
        bar->onChange = handler(row.onChange);
        this->*row.control = bar;
    }

    QStringList typeItems;
    for (const sheet::DeviceType& type : sheet::kDeviceTypes)
        typeItems << QString::fromUtf8(type.itemText);
    rgTypeDMX = new platform::RadioGroup(
        QString::fromUtf8(layout::kTypeGroup.caption), typeItems, layout::kTypeGroup.itemIndex, client);
    rgTypeDMX->setGeometry(layout::kTypeGroup.geometry);
    giveHint(rgTypeDMX, layout::kTypeGroup.hint);
    const QList<QRadioButton*> typeButtons = rgTypeDMX->findChildren<QRadioButton*>();
    for (QRadioButton* item : typeButtons)
        item->setCursor(Qt::ArrowCursor);
    rgTypeDMX->onClick = handler(&TFormMain::rgTypeDMXClick);

    PaintBoxFull = new SheetView(client);
    PaintBoxFull->setGeometry(layout::kPaintBoxGeometry);

    // Tests can supply their own dialog through the environment. The name "First" stands only
    // until FormCreate sets the stored file name.
    dlgSave = environment_.makeSaveDialog ? environment_.makeSaveDialog(this)
                                          : std::make_unique<platform::QtSaveDialog>(this);
    dlgSave->setFileName("First");

    // The radio group takes the focus on its selected item; the others take no Tab focus.
    QList<QWidget*> tabOrder{ScrollBarStartDmx, ScrollBarLengDMX};
    for (QRadioButton* item : typeButtons)
        tabOrder << item;
    tabOrder << EditNameBox << ScrollBarNombers << CheckBoxChange << ScrollBarPrefics << CheckBoxNameAvto
             << EditNameAvto << CheckBoxPrintADDR << ScrollBarLines;
    // Each widget is chained to the next, so Tab runs from the start bar through the type items to
    // the lines bar.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ScrollBarStartDmx->setFocus();
}

std::filesystem::path TFormMain::settingsFilePath() const
{
    // A settings file given by the environment wins; otherwise the file sits in ProgramDir, which
    // is empty until FormCreate fills it.
    if (!environment_.settingsFile.empty())
        return environment_.settingsFile;
    return std::filesystem::path(ProgramDir) / keys::kFileName;
}

void TFormMain::FormCreate()
{
    BmpAdrDMX = std::make_unique<platform::Raster>(sheet::kTileWidth, sheet::kTileHeight);
    // The sheet raster takes the view's size, which buildControls set from kPaintBoxGeometry.
    BmpFull = std::make_unique<platform::Raster>(PaintBoxFull->width(), PaintBoxFull->height());
    ProgramDir = withSeparator(environment_.executablePath.parent_path());
    // An empty picture folder falls back to the program's folder, so pictures are proposed beside
    // the executable by default.
    PictureDir = environment_.pictureFolder.empty() ? ProgramDir : withSeparator(environment_.pictureFolder);
    DefaultPictureName = "First.bmp";
    dlgSave->setInitialDir(PictureDir);

    {
        // The block closes the settings file before the first draw below.
        const platform::IniFile settings(settingsFilePath());
        const DataSettings data = readDataSettings(settings, PictureDir + DefaultPictureName);
        // If setting a value runs a control's handler, that handler runs with handlerDepth_ above
        // one, so it updates its caption but leaves composition to the RepaintAddrDMX at the end.
        rgTypeDMX->setItemIndex(data.typeIndex);
        move(data.left, data.top);
        ScrollBarStartDmx->setPosition(data.start);
        ScrollBarLengDMX->setPosition(data.length);
        ScrollBarNombers->setPosition(data.count);
        ScrollBarPrefics->setPosition(data.firstNumber);
        dlgSave->setFileName(data.pictureFileName);
        // The bytes read are kept and handed back to bytesFromText at exit together with the box's
        // text.
        storedNameText_ = data.nameText;
        EditNameBox->setText(platform::textFromBytes(storedNameText_));
        printChoices = readPrintChoices(settings);
    }

    setWindowTitle(kWindowCaption);
    // DmxSwitchColor may replace the stored name with the type's name when "Change Prefics" is
    // checked, so it must come after the name box was filled.
    DmxSwitchColor(sheet::typeByte(rgTypeDMX->itemIndex()));
    RepaintAddrDMX();
}

void TFormMain::FormDestroy()
{
    // The settings folder is made before the file is opened and saved into it.
    platform::makeSettingsFolder(settingsFilePath());
    platform::IniFile settings(settingsFilePath());
    writeDataSettings(settings,
        {.typeIndex = rgTypeDMX->itemIndex(),
            .left = x(),
            .top = y(),
            .start = ScrollBarStartDmx->position(),
            .length = ScrollBarLengDMX->position(),
            .count = ScrollBarNombers->position(),
            .firstNumber = ScrollBarPrefics->position(),
            .pictureFileName = dlgSave->fileName(),
            .nameText = platform::bytesFromText(EditNameBox->text(), storedNameText_)});
    // Print choices are written only when the print dialog ran in this session; otherwise their
    // keys are not written.
    if (printDialogUsed_)
        writePrintChoices(settings, printChoices);
    settings.save();
    // With the rasters released, any later RepaintAddrDMX finds them missing and draws nothing.
    BmpAdrDMX.reset();
    BmpFull.reset();
}

bool TFormMain::event(QEvent* event)
{
    // Only the first activation runs FormActivate; every activation still reaches QWidget::event.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        platform::guarded([this] { FormActivate(); });
    }
    return QWidget::event(event);
}

void TFormMain::FormActivate()
{
    RepaintAddrDMX();
}

void TFormMain::FormPaint()
{
    RepaintAddrDMX();
}

void TFormMain::SpeedButtonRepaintClick()
{
    RepaintAddrDMX();
}

void TFormMain::SpeedButtonSaveDMXtoBMPClick()
{
    // Saves what BmpFull holds, the last composed sheet; nothing is recomposed first.
    picture::savePicture(*dlgSave, *BmpFull);
}

void TFormMain::SpeedButtonPrintLabelsClick()
{
    // The catalogue is loaded on first use and kept; the rig window's catalogue callback uses the
    // same copy.
    if (!catalogue_)
        catalogue_ = stock::loadCatalogue();
    const sheet::SheetParams params = sheetParams();
    PrintLabelsDialog dialog(*catalogue_, printChoices,
        {.params = params,
            .nameText = EditNameBox->text().toStdString(),
            .typeColor = TypeColor,
            .proposedPdfPath = PictureDir + EditNameAvto->text().toStdString() + ".pdf"},
        this);
    // exec blocks until the dialog closes; its choices are taken back however it was closed, and
    // are marked for writing at exit.
    dialog.exec();
    printChoices = dialog.choices();
    printDialogUsed_ = true;
}

void TFormMain::SpeedButtonPage1Click()
{
    // followStart gives the start address and first number that follow the present run; both bars
    // are set before one explicit redraw.
    const sheet::FollowStart next = sheet::followStart(sheetParams());
    ScrollBarStartDmx->setPosition(next.start);
    ScrollBarPrefics->setPosition(next.firstNumber);
    RepaintAddrDMX();
}

void TFormMain::SpeedButtonRdmClick()
{
    // A factory from the environment lets tests supply the bus; otherwise each request connects
    // with the rdm module's request timeout.
    BusFactory makeBus = environment_.makeRdmBus;
    if (!makeBus)
        makeBus = [] { return rdm::connectToOlad(rdm::kRequestTimeout); };
    auto* dialog = new RdmDialog({.makeBus = std::move(makeBus)}, sheetParams(), this);
    // open returns at once and the dialog deletes itself on close, so this handler never waits for
    // it or keeps a pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TFormMain::SpeedButtonRigClick()
{
    // The window is made once with this window as its Qt parent and reused; each click shows,
    // raises and activates it.
    if (!rigWindow) {
        rigWindow = new RigWindow(
            {.settingsFile = settingsFilePath(),
                .catalogue = [this]() -> const stock::Catalogue& {
                    if (!catalogue_)
                        catalogue_ = stock::loadCatalogue();
                    return *catalogue_;
                },
                .currentRun =
                    [this] {
                        const int type = rgTypeDMX->itemIndex();
                        // An index outside the type table gives an empty type text instead of
                        // indexing past the table.
                        const bool typed = type >= 0 && type < static_cast<int>(sheet::kDeviceTypes.size());
                        return RunToAdd{.params = sheetParams(),
                            .typeText = typed
                                ? std::string(sheet::kDeviceTypes[static_cast<std::size_t>(type)].itemText)
                                : std::string(),
                            .nameText = EditNameBox->text().toStdString(),
                            .typeColor = TypeColor};
                    },
                .printChoices = printChoices,
                .makeRdmBus = environment_.makeRdmBus,
                .packageFixtures = fixtures::kSystemFolder},
            this);
    }
    rigWindow->show();
    rigWindow->raise();
    rigWindow->activateWindow();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // An open rig window that refuses to close keeps the main window open too; a hidden rig window
    // does not block closing.
    if (rigWindow && rigWindow->isVisible() && !rigWindow->close()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFormMain::ScrollBarStartDmxChange()
{
    setCaption(LabelStartinADDR, sheet::startCaption(ScrollBarStartDmx->position()));
    RepaintAddrDMX();
}

void TFormMain::ScrollBarLengDMXChange()
{
    setCaption(LabelLengDMX, sheet::lengthCaption(ScrollBarLengDMX->position()));
    RepaintAddrDMX();
}

void TFormMain::ScrollBarNombersChange()
{
    setCaption(LabelNombers, sheet::countCaption(ScrollBarNombers->position()));
    RepaintAddrDMX();
}

void TFormMain::ScrollBarPreficsChange()
{
    setCaption(LabelPrefics, sheet::firstNumberCaption(ScrollBarPrefics->position()));
    RepaintAddrDMX();
}

void TFormMain::ScrollBarLinesChange()
{
    // The lines bar's label keeps its fixed caption, so only the sheet is redrawn.
    RepaintAddrDMX();
}

void TFormMain::rgTypeDMXClick()
{
    // The selected index is turned into its type byte, which picks the tile colour and, with
    // "Change Prefics" checked, the name text.
    DmxSwitchColor(sheet::typeByte(rgTypeDMX->itemIndex()));
    RepaintAddrDMX();
}

void TFormMain::EditNameBoxChange()
{
    RepaintAddrDMX();
}

void TFormMain::CheckBoxNameAvtoClick()
{
    RepaintAddrDMX();
}

void TFormMain::CheckBoxPrintADDRClick()
{
    RepaintAddrDMX();
}

sheet::SheetParams TFormMain::sheetParams() const
{
    // The lines bar supplies the rows and the prefix bar the first number; all values are read
    // from the bars on each call.
    return {
        .start = ScrollBarStartDmx->position(),
        .length = ScrollBarLengDMX->position(),
        .count = ScrollBarNombers->position(),
        .rows = ScrollBarLines->position(),
        .firstNumber = ScrollBarPrefics->position(),
    };
}

void TFormMain::RepaintAddrDMX()
{
    // The observer runs even when nothing can be drawn, so tests can count every call.
    if (environment_.onRedraw)
        environment_.onRedraw();
    if (!BmpAdrDMX || !BmpFull)
        return;  // the rasters could not be made at start-up; there is nothing to draw on
    const sheet::SheetParams params = sheetParams();
    // As the name box shows it: bytes of the settings that are no UTF-8 are drawn as Latin-1.
    picture::SheetRequest request{.params = params,
        .nameText = EditNameBox->text().toStdString(),
        .typeColor = TypeColor,
        .footer = CheckBoxPrintADDR->isChecked()};
    // A handler run by another handler's change of a control is followed by
    // the outer handler's own RepaintAddrDMX: a sheet composed here would never
    // be seen, so only the outermost redraw composes.
    const bool outerRedrawFollows = handlerDepth_ > 1;
    // With composed_ empty the comparison is always true. Moving the start bar from 1 to 11
    // changes the request, so one composition runs; a later paint with nothing changed only
    // refreshes the captions and name.
    if (request != composed_ && !outerRedrawFollows) {
        if (environment_.onCompose)
            environment_.onCompose();
        // composed_ is cleared first, so if composing throws it stays empty and the next call
        // composes again.
        composed_.reset();
        // The view shares BmpFull's pixels; while it does, writing them would
        // make a fresh copy of the whole sheet first.
        PaintBoxFull->showSheet(QImage(), {});
        picture::composeSheet(request, *BmpAdrDMX, *BmpFull);
        composed_ = std::move(request);
        PaintBoxFull->showSheet(BmpFull->image(), *composed_);
    }

    const int finish = sheet::finishAddress(params);
    const QString followCaption = QString::fromStdString(sheet::followCaption(finish));
    // Texts are set only when they differ, so a paint with nothing changed leaves the widgets
    // untouched.
    if (SpeedButtonPage1->text() != followCaption)
        SpeedButtonPage1->setText(followCaption);

    if (CheckBoxNameAvto->isChecked()) {
        const QString automaticName
            = QString::fromStdString(sheet::automaticName(rgTypeDMX->itemIndex(), params.length, params.start, finish));
        if (EditNameAvto->text() != automaticName)
            EditNameAvto->setText(automaticName);
        // The save dialog proposes the automatic name in the picture folder, with no extension
        // added; with "Name Avto" unchecked the name and the dialog's file name are left alone.
        dlgSave->setFileName(PictureDir + EditNameAvto->text().toStdString());
    }
}

void TFormMain::DmxSwitchColor(std::uint8_t type)
{
    const sheet::DeviceType* selected = sheet::deviceTypeForByte(type);
    // A byte with no device type returns before any change, keeping the previous colour and name.
    if (!selected)
        return;
    TypeColor = selected->tileColor;
    if (CheckBoxChange->isChecked())
        EditNameBox->setText(QString::fromUtf8(selected->nameText));
}

}  // namespace window
