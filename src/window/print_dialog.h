#pragma once

#include "picture/label_job.h"
#include "rig/fixture.h"
#include "rig/rig_labels.h"
#include "stock/catalogue.h"
#include "window/print_choices.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// The "Print labels" dialog: pick a label stock and how much of the run to
// print, see the first page, then print it or save it as a PDF. It reads the
// window's values and never changes them.

namespace window {

class LabelPreview;

// What the labels show, taken from the window when the dialog opens: the
// run of the sheet, or a rig's fixtures where rig is given.
struct PrintRequest {
    sheet::SheetParams params;
    std::string nameText;  // UTF-8
    types::Rgb typeColor;
    std::string proposedPdfPath;
    std::optional<rig::Rig> rig = {};  // one label per fixture, in the order the dialog picks
};

class PrintLabelsDialog : public QDialog {
public:
    // Asks where to save the PDF, proposing a path; nullopt when cancelled.
    using PdfPathChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& proposed)>;

    // catalogue must outlive the dialog.
    PrintLabelsDialog(const stock::Catalogue& catalogue, const PrintChoices& choices, PrintRequest request,
        QWidget* parent = nullptr);

    PrintChoices choices() const;
    // The sheet's run as the dialog's choices place it (the sheet's request only).
    picture::LabelJob job() const;
    // The labels as they print: the run's, or the rig's in the order picked.
    picture::TileJob tileJob() const;
    rig::LabelOrder rigOrder() const;

    // Writes the PDF where choosePdfPath says; cancel writes nothing. Errors
    // end in the error box.
    void savePdf();
    // Opens the print preview, from which the system's print dialog prints.
    void print();

    PdfPathChooser choosePdfPath;  // Qt's file dialog unless replaced

    QLineEdit* search;
    QTreeWidget* stocks;
    QLabel* catalogueNote;
    QRadioButton* thisSheet;
    QRadioButton* thisAndNext;
    QSpinBox* nextSheets;
    QRadioButton* toTheEnd;
    QSpinBox* startLabel;
    QDoubleSpinBox* offsetX;
    QDoubleSpinBox* offsetY;
    QCheckBox* outlines;
    QRadioButton* rigOrderButton;      // rig labels only: in rig order
    QRadioButton* addressOrderButton;  // by universe and address
    QRadioButton* fixtureOrderButton;  // by fixture number
    LabelPreview* preview;
    QLabel* summary;
    QPushButton* printButton;
    QPushButton* savePdfButton;
    QPushButton* closeButton;

private:
    void buildControls();
    void fillStocks(const std::string& selectedName);
    void filterStocks(const QString& text);
    const stock::LabelStock& selectedStock() const;
    void refresh();

    const stock::Catalogue& catalogue_;
    PrintRequest request_;
};

}  // namespace window
