/*
 * Builds the window that composes a sheet picture from a few controls and saves it. buildControls
 * places every control at fixed pixel positions on a client widget inside a scroll area, and wires
 * each control to a handler. FormCreate makes the two rasters, finds the program directory and
 * restores the controls from the settings file; FormDestroy writes them back. Nearly every handler
 * ends in RepaintAddrDMX, which has picture::composeSheet draw into the rasters, then shows the
 * result and updates the follow-on button and the automatic name.
 */
#include "main.h"

#include "picture/save_picture.h"
#include "picture/sheet_composer.h"
#include "platform/application.h"
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/ini_file.h"
#include "platform/radio_group.h"
#include "platform/raster.h"
#include "platform/save_dialog.h"
#include "platform/scroll_bar.h"
#include "sheet/label_plan.h"
#include "sheet/texts.h"
#include "window/icons.h"
#include "window/sheet_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr const char* kWindowCaption = "QUORVANE(R) Calculation of DMX512 addresses";
constexpr const char* kSettingsFileName = "Tessarund.ini";
// The section under which every setting is read and written.
constexpr const char* kSettingsSection = "Data";
constexpr int kNameTypingLimit = 8;
// How long, in milliseconds, each hint from giveHint stays shown.
constexpr int kHintDurationMs = 2500;
// The client area that a 615 x 658 window has inside the standard frame.
constexpr QSize kClientSize{599, 619};

// The window's client area: every paint of it is a paint of the window.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void()> onPaint) : QWidget(parent), onPaint_(std::move(onPaint)) {}

protected:
    // Every paint of the client area runs onPaint_, which is FormPaint here, so any expose, resize
    // or scroll redraws the whole sheet.
    void paintEvent(QPaintEvent*) override { platform::guarded(onPaint_); }

private:
    std::function<void()> onPaint_;
};

void setCaption(QLabel* label, const std::string& caption)
{
    label->setText(QString::fromStdString(caption));
    // Labels are placed by move without a layout, so adjustSize is what fits their width to a new
    // caption.
    label->adjustSize();
}

QLabel* makeLabel(QWidget* parent, std::string_view caption, QPoint place)
{
    auto* label = new QLabel(parent);
    label->move(place);
    setCaption(label, std::string(caption));
    return label;
}

QToolButton* makeButton(QWidget* parent, QRect geometry)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    // NoFocus keeps the tool buttons out of the Tab chain built at the end of buildControls.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void giveHint(QWidget* control, const char* hint)
{
    control->setToolTip(QString::fromUtf8(hint));
    control->setToolTipDuration(kHintDurationMs);
    control->setCursor(Qt::PointingHandCursor);
}

platform::ScrollBar* makeBar(QWidget* parent, sheet::Range range, int position, int largeChange, QRect geometry)
{
    // The caller gives the bar its range, starting position and large step; only the geometry is
    // set here.
    auto* bar = new platform::ScrollBar(range, position, largeChange, parent);
    bar->setGeometry(geometry);
    return bar;
}

}  // namespace

TFormMain::TFormMain(FormEnvironment environment) : environment_(std::move(environment))
{
    buildControls();
    // FormCreate uses the controls, so it must follow buildControls.
    platform::guarded([this] { FormCreate(); });
}

TFormMain::~TFormMain()
{
    platform::guarded([this] { FormDestroy(); });
}

void TFormMain::buildControls()
{
    setWindowIcon(window::gearChecklistIcon());
    // The scroll area resizes the client widget: a window smaller than kClientSize scrolls, and a
    // larger one gives the client the extra room.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    auto* client = new ClientArea(scroller, [this] { FormPaint(); });
    client->setMinimumSize(kClientSize);
    scroller->setWidget(client);
    // The window starts at the client size. FormCreate later moves it but never resizes it.
    resize(kClientSize);

    SpeedButtonSaveDMXtoBMP = makeButton(client, {6, 8, 23, 23});
    SpeedButtonSaveDMXtoBMP->setIcon(window::floppyDiskIcon());
    SpeedButtonSaveDMXtoBMP->setIconSize({16, 16});
    giveHint(SpeedButtonSaveDMXtoBMP, "Save DMX to Picture");

    SpeedButtonRepaint = makeButton(client, {32, 8, 23, 23});
    SpeedButtonRepaint->setIcon(window::labelCardsIcon());
    SpeedButtonRepaint->setIconSize({17, 17});
    giveHint(SpeedButtonRepaint, "ReDraw");

    CheckBoxNameAvto = new platform::CheckBox("Name Avto", true, client);
    CheckBoxNameAvto->setGeometry(8, 40, 97, 17);
    CheckBoxNameAvto->setCursor(Qt::PointingHandCursor);

    EditNameAvto = new QLineEdit("Name", client);
    EditNameAvto->setGeometry(8, 64, 105, 21);

    SpeedButtonPage1 = makeButton(client, {5, 112, 110, 22});
    SpeedButtonPage1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButtonPage1->setText("F");

    LabelStartinADDR = makeLabel(client, sheet::kDesignStartCaption, {5, 136});
    ScrollBarStartDmx = makeBar(client, sheet::kStartRange, 1, 10, {5, 152, 110, 17});
    giveHint(ScrollBarStartDmx, "Set Starting ADDR");

    LabelLengDMX = makeLabel(client, sheet::kDesignLengthCaption, {5, 176});
    ScrollBarLengDMX = makeBar(client, sheet::kLengthRange, 1, 10, {5, 192, 110, 17});
    giveHint(ScrollBarLengDMX, "Set Lenght of ADDR of Devices");

    LabelNombers = makeLabel(client, sheet::kDesignCountCaption, {5, 216});
    ScrollBarNombers = makeBar(client, sheet::kCountRange, 10, 10, {5, 232, 110, 17});
    giveHint(ScrollBarNombers, "Set Max Nombers");

    LabelLines = makeLabel(client, sheet::kLinesCaption, {8, 264});
    // FormCreate replaces the start, length, count and first-number positions set here with the
    // saved ones. The lines bar keeps its 10, as it is not saved.
    ScrollBarLines = makeBar(client, sheet::kRowsRange, 10, 1, {8, 280, 105, 17});

    EditNameBox = new platform::Edit("AD", kNameTypingLimit, client);
    EditNameBox->setGeometry(5, 328, 110, 21);

    LabelPrefics = makeLabel(client, sheet::kDesignFirstNumberCaption, {5, 352});
    ScrollBarPrefics = makeBar(client, sheet::kFirstNumberRange, 10, 10, {5, 368, 110, 17});
    giveHint(ScrollBarPrefics, "Set First Prefics");

    CheckBoxChange = new QCheckBox("Change Prefics", client);
    CheckBoxChange->setChecked(true);
    CheckBoxChange->setGeometry(8, 416, 105, 17);
    CheckBoxChange->setCursor(Qt::PointingHandCursor);

    QStringList typeItems;
    for (const sheet::DeviceType& type : sheet::kDeviceTypes)
        typeItems << QString::fromUtf8(type.itemText.data(), static_cast<qsizetype>(type.itemText.size()));
    rgTypeDMX = new platform::RadioGroup("Type ", typeItems, 0, client);
    rgTypeDMX->setGeometry(5, 440, 110, 105);
    giveHint(rgTypeDMX, "Set Color Picture");
    // These radio buttons are used again for the arrow cursor and for the Tab order.
    const QList<QRadioButton*> typeButtons = rgTypeDMX->findChildren<QRadioButton*>();
    for (QRadioButton* item : typeButtons)
        item->setCursor(Qt::ArrowCursor);  // the hand is for the frame and caption only

    CheckBoxPrintADDR = new platform::CheckBox("Wiev ADDR", true, client);
    CheckBoxPrintADDR->setGeometry(8, 600, 81, 17);
    CheckBoxPrintADDR->setCursor(Qt::PointingHandCursor);

    PaintBoxFull = new window::SheetView(client);
    PaintBoxFull->setGeometry(120, 8, 473, 609);

    // A save dialog from the environment is used when one is given; otherwise the Qt one is made.
    dlgSave = environment_.makeSaveDialog ? environment_.makeSaveDialog(this)
                                          : std::make_unique<platform::QtSaveDialog>(this);
    dlgSave->setFileName("First");

    // Each tool button's click calls its member handler through platform::guarded.
    const auto guardedClick = [this](QToolButton* button, void (TFormMain::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { platform::guarded([&] { (this->*handler)(); }); });
    };
    guardedClick(SpeedButtonSaveDMXtoBMP, &TFormMain::SpeedButtonSaveDMXtoBMPClick);
    guardedClick(SpeedButtonRepaint, &TFormMain::SpeedButtonRepaintClick);
    guardedClick(SpeedButtonPage1, &TFormMain::SpeedButtonPage1Click);
    ScrollBarStartDmx->onChange = [this] { ScrollBarStartDmxChange(); };
    ScrollBarLengDMX->onChange = [this] { ScrollBarLengDMXChange(); };
    ScrollBarNombers->onChange = [this] { ScrollBarNombersChange(); };
    ScrollBarPrefics->onChange = [this] { ScrollBarPreficsChange(); };
    ScrollBarLines->onChange = [this] { ScrollBarLinesChange(); };
    rgTypeDMX->onClick = [this] { rgTypeDMXClick(); };
    EditNameBox->onChange = [this] { EditNameBoxChange(); };
    CheckBoxNameAvto->onClick = [this] { CheckBoxNameAvtoClick(); };
    CheckBoxPrintADDR->onClick = [this] { CheckBoxPrintADDRClick(); };

    // The radio group takes the focus on its selected item; the others take no Tab focus.
    QList<QWidget*> tabOrder{ScrollBarStartDmx, ScrollBarLengDMX};
    for (QRadioButton* item : typeButtons)
        tabOrder << item;
    tabOrder << EditNameBox << ScrollBarNombers << CheckBoxChange << ScrollBarPrefics << CheckBoxNameAvto
             << EditNameAvto << CheckBoxPrintADDR << ScrollBarLines;
    // Links neighbours pairwise: StartDmx before LengDMX, LengDMX before the first radio button,
    // and so on to ScrollBarLines.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ScrollBarStartDmx->setFocus();
}

std::filesystem::path TFormMain::settingsFilePath() const
{
    return std::filesystem::path(ProgramDir) / kSettingsFileName;
}

void TFormMain::FormCreate()
{
    // Both rasters are made before anything below can redraw, since RepaintAddrDMX draws nothing
    // while either is missing. BmpFull takes PaintBoxFull's size, 473 x 609.
    BmpAdrDMX = std::make_unique<platform::Raster>(sheet::kTileWidth, sheet::kTileHeight);
    BmpFull = std::make_unique<platform::Raster>(PaintBoxFull->width(), PaintBoxFull->height());
    ProgramDir = environment_.executablePath.parent_path().string();
    // A separator is added because ProgramDir is later joined to file names as a string:
    // "/opt/app" becomes "/opt/app/", and an empty path becomes just the separator.
    if (ProgramDir.empty() || ProgramDir.back() != std::filesystem::path::preferred_separator)
        ProgramDir += std::filesystem::path::preferred_separator;
    DefaultPictureName = "First.bmp";
    dlgSave->setInitialDir(ProgramDir);

    {
        const platform::IniFile settings(settingsFilePath());
        const auto readInteger = [&](const char* key, int defaultValue) {
            return settings.readInteger(kSettingsSection, key, defaultValue);
        };
        // The saved type index is clamped to sheet::kTypeIndexRange. The bar positions are passed
        // on as read, each 0 when missing.
        rgTypeDMX->setItemIndex(sheet::clampToRange(readInteger("rgTypeDMX", 0), sheet::kTypeIndexRange));
        move(readInteger("Left", 100), readInteger("Top", 100));
        ScrollBarStartDmx->setPosition(readInteger("StartDmx", 0));
        ScrollBarLengDMX->setPosition(readInteger("LengDMX", 0));
        ScrollBarNombers->setPosition(readInteger("Nombers", 0));
        ScrollBarPrefics->setPosition(readInteger("Prefics", 0));
        // The saved file name, else the program directory plus First.bmp. While CheckBoxNameAvto
        // is checked, the repaint at the end of FormCreate replaces it with the automatic name.
        dlgSave->setFileName(settings.readString(kSettingsSection, "FileName", ProgramDir + DefaultPictureName));
        EditNameBox->setText(QString::fromStdString(settings.readString(kSettingsSection, "EditNameBox", "Empty")));
    }

    setWindowTitle(kWindowCaption);
    // Sets TypeColor before the first drawing. When the type is found and CheckBoxChange is
    // checked, it also replaces the EditNameBox text read from the settings.
    DmxSwitchColor(sheet::typeByte(rgTypeDMX->itemIndex()));
    RepaintAddrDMX();
}

void TFormMain::FormDestroy()
{
    // Every value FormCreate restores is written back, along with the save dialog's current file
    // name.
    platform::IniFile settings(settingsFilePath());
    settings.writeInteger(kSettingsSection, "rgTypeDMX", rgTypeDMX->itemIndex());
    settings.writeInteger(kSettingsSection, "Left", x());
    settings.writeInteger(kSettingsSection, "Top", y());
    settings.writeInteger(kSettingsSection, "StartDmx", ScrollBarStartDmx->position());
    settings.writeInteger(kSettingsSection, "LengDMX", ScrollBarLengDMX->position());
    settings.writeInteger(kSettingsSection, "Nombers", ScrollBarNombers->position());
    settings.writeInteger(kSettingsSection, "Prefics", ScrollBarPrefics->position());
    settings.writeString(kSettingsSection, "FileName", dlgSave->fileName());
    settings.writeString(kSettingsSection, "EditNameBox", EditNameBox->text().toStdString());
    settings.save();
    BmpAdrDMX.reset();
    BmpFull.reset();
}

bool TFormMain::event(QEvent* event)
{
    // Activation can happen many times. Only the first runs FormActivate, and the event is always
    // passed on to QWidget.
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
    // Saves BmpFull as RepaintAddrDMX last drew it.
    picture::savePicture(*dlgSave, *BmpFull);
}

void TFormMain::SpeedButtonPage1Click()
{
    // followStart works out, from the current parameters, where the next sheet starts and what its
    // first number is. Both bars move there and the sheet is redrawn.
    const sheet::FollowStart next = sheet::followStart(sheetParams());
    ScrollBarStartDmx->setPosition(next.start);
    ScrollBarPrefics->setPosition(next.firstNumber);
    RepaintAddrDMX();
}

void TFormMain::ScrollBarStartDmxChange()
{
    // The caption follows the bar before the redraw, as in the other three captioned bars.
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
    RepaintAddrDMX();
}

void TFormMain::rgTypeDMXClick()
{
    // TypeColor is reset first, so the redraw uses the new type's color.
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
    // The five bar positions are the only input to SheetParams.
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
    // Counted even when nothing can be drawn.
    ++redrawCount_;
    if (!BmpAdrDMX || !BmpFull)
        return;  // the rasters could not be made at start-up; there is nothing to draw on
    const picture::SheetRequest request{
        .params = sheetParams(),
        .nameText = EditNameBox->text().toStdString(),
        .typeIndex = rgTypeDMX->itemIndex(),
        .typeColor = TypeColor,
        .footer = CheckBoxPrintADDR->isChecked(),
    };
    const picture::SheetTexts texts = picture::composeSheet(request, *BmpAdrDMX, *BmpFull);

    const QString followCaption = QString::fromStdString(texts.followCaption);
    // The caption is set only when it differs from the button's current text.
    if (SpeedButtonPage1->text() != followCaption)
        SpeedButtonPage1->setText(followCaption);

    PaintBoxFull->showSheet(BmpFull->image());

    if (CheckBoxNameAvto->isChecked()) {
        const QString automaticName = QString::fromStdString(texts.automaticName);
        if (EditNameAvto->text() != automaticName) {
            EditNameAvto->setText(automaticName);
            EditNameAvto->setCursorPosition(0);  // show the name from its start
        }
        // With automatic naming on, every redraw points the save dialog at ProgramDir plus the
        // automatic name, replacing any name chosen before.
        dlgSave->setFileName(ProgramDir + EditNameAvto->text().toStdString());
    }
}

void TFormMain::DmxSwitchColor(std::uint8_t type)
{
    const sheet::DeviceType* selected = sheet::deviceTypeForByte(type);
    // A byte for which deviceTypeForByte finds no type leaves TypeColor and the name box as they
    // were.
    if (!selected)
        return;
    TypeColor = selected->tileColor;
    // A type change overwrites the name box with the type's name text only while CheckBoxChange is
    // checked.
    if (CheckBoxChange->isChecked())
        EditNameBox->setText(QString::fromUtf8(selected->nameText.data(), static_cast<qsizetype>(selected->nameText.size())));
}
