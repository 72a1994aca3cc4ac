#pragma once

#include "picture/sheet_composer.h"
#include "sheet/sheet_params.h"
#include "stock/catalogue.h"
#include "types/rgb.h"
#include "window/print/print_choices.h"

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QToolButton;

namespace rdm {
class Bus;
}

namespace platform {
class CheckBox;
class Edit;
class RadioGroup;
class Raster;
class SaveDialog;
class ScrollBar;
}  // namespace platform

namespace window {

class RigWindow;
class SheetView;

// What the window takes from its surroundings. Tests put a scripted save
// dialog, an executable path inside a scratch directory, and redraw and
// composition observers here; the program puts the places chooseSettingsPlace
// gives.
struct FormEnvironment {
    std::filesystem::path executablePath;  // ProgramDir is its directory
    // Read at start-up and written at shut-down; empty gives Tessarund.ini in ProgramDir.
    std::filesystem::path settingsFile = {};
    // Where the save dialog proposes pictures; empty gives ProgramDir.
    std::filesystem::path pictureFolder = {};
    // Makes the save dialog; empty gives the Qt file dialog.
    std::function<std::unique_ptr<platform::SaveDialog>(QWidget* owner)> makeSaveDialog = {};
    // Runs at the start of every RepaintAddrDMX, from the window's creation on.
    std::function<void()> onRedraw = {};
    // Connects the "Address by RDM" dialog to the daemon, on a worker thread,
    // once per request; empty connects to olad on its default port.
    std::function<std::unique_ptr<rdm::Bus>()> makeRdmBus = {};
    // Runs before every composition of the sheet into BmpFull.
    std::function<void()> onCompose = {};
};

// The program's one window. Its controls are the only store of the sheet
// parameters; every handler ends in RepaintAddrDMX, which shows the sheet
// composed from what the controls hold at that moment.
class TFormMain : public QWidget {
public:
    // Builds every control in its design state, then runs FormCreate.
    explicit TFormMain(FormEnvironment environment);
    // Runs FormDestroy.
    ~TFormMain() override;

    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormPaint();
    void SpeedButtonRepaintClick();
    void SpeedButtonSaveDMXtoBMPClick();
    // Opens the "Print labels" dialog for the current values.
    void SpeedButtonPrintLabelsClick();
    void SpeedButtonPage1Click();
    // Opens the "Address by RDM" dialog, window modal, with the plan S, L, N
    // the bars hold now.
    void SpeedButtonRdmClick();
    // Shows the rig window, made on the first click and kept while the window lives.
    void SpeedButtonRigClick();
    void ScrollBarStartDmxChange();
    void ScrollBarLengDMXChange();
    void ScrollBarNombersChange();
    void ScrollBarPreficsChange();
    void ScrollBarLinesChange();
    void rgTypeDMXClick();
    void EditNameBoxChange();
    void CheckBoxNameAvtoClick();
    void CheckBoxPrintADDRClick();

    // Composes the sheet from the controls and TypeColor into BmpFull and
    // shows it, and refreshes the follow caption and, with "Name Avto"
    // checked, the automatic name and the save dialog's proposed file name.
    // When BmpFull already holds the sheet of the same inputs it is shown as
    // it is. Inside a handler that another handler's change of a control ran
    // (FormCreate and every control's handler end in RepaintAddrDMX), the
    // composition is left to the outermost handler's own RepaintAddrDMX.
    void RepaintAddrDMX();
    // Selects a device type by its type byte: sets TypeColor and, with
    // "Change Prefics" checked, the name text. Bytes other than 0, 1, 2 do nothing.
    void DmxSwitchColor(std::uint8_t type);

    QToolButton* SpeedButtonSaveDMXtoBMP;
    QToolButton* SpeedButtonRepaint;
    QToolButton* SpeedButtonPrintLabels;
    QToolButton* SpeedButtonRdm;
    QToolButton* SpeedButtonRig;
    RigWindow* rigWindow = nullptr;  // made on the first click of SpeedButtonRig
    platform::CheckBox* CheckBoxNameAvto;
    platform::Edit* EditNameAvto;
    QToolButton* SpeedButtonPage1;
    QLabel* LabelStartinADDR;
    platform::ScrollBar* ScrollBarStartDmx;
    QLabel* LabelLengDMX;
    platform::ScrollBar* ScrollBarLengDMX;
    QLabel* LabelNombers;
    platform::ScrollBar* ScrollBarNombers;
    QLabel* LabelLines;
    platform::ScrollBar* ScrollBarLines;
    platform::Edit* EditNameBox;
    QLabel* LabelPrefics;
    platform::ScrollBar* ScrollBarPrefics;
    platform::CheckBox* CheckBoxChange;
    platform::RadioGroup* rgTypeDMX;
    platform::CheckBox* CheckBoxPrintADDR;
    SheetView* PaintBoxFull;
    std::unique_ptr<platform::SaveDialog> dlgSave;

    std::unique_ptr<platform::Raster> BmpAdrDMX;  // one label tile, 150 x 55
    std::unique_ptr<platform::Raster> BmpFull;    // the whole sheet, the size of PaintBoxFull
    types::Rgb TypeColor = types::kBlack;
    std::string ProgramDir;  // ends in the directory separator
    std::string PictureDir;  // the proposed pictures' folder, ending in the separator
    std::string DefaultPictureName;

    // The "Print labels" dialog's last choices; written back at exit once the dialog has been used.
    PrintChoices printChoices;

protected:
    bool event(QEvent* event) override;
    // Closes the rig window first; its question about unsaved changes may keep both open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    sheet::SheetParams sheetParams() const;
    std::filesystem::path settingsFilePath() const;

    FormEnvironment environment_;
    bool activated_ = false;
    bool printDialogUsed_ = false;
    std::optional<stock::Catalogue> catalogue_;      // read when the print dialog first opens
    std::string storedNameText_;                     // the name text's bytes as the settings held them
    int handlerDepth_ = 0;                           // FormCreate and control handlers running, one inside another
    std::optional<picture::SheetRequest> composed_;  // what BmpFull was last composed from, if it is whole
};

}  // namespace window
