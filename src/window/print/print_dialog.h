#pragma once

#include "picture/label_job.h"
#include "rig/fixture.h"
#include "rig/rig_labels.h"
#include "stock/catalogue.h"
#include "window/print/print_choices.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QPrinter;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();  // the rig's DIP switch profiles
    rig::ChosenColours chosenColours = {};                            // the colours chosen for the rig's types
};

class PrintLabelsDialog : public QDialog {
public:
    // Asks where to save the PDF, proposing a path; nullopt when cancelled.
    using PdfPathChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& proposed)>;
    // Lets the user pick the printer and its options on printer; false when cancelled.
    using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;

    // catalogue must outlive the dialog.
    PrintLabelsDialog(const stock::Catalogue& catalogue, const PrintChoices& choices, PrintRequest request,
        QWidget* parent = nullptr);

    PrintChoices choices() const;
    // The sheet's run as the dialog's choices place it (the sheet's request only).
    picture::LabelJob job() const;
    // The labels as they print: the run's, or the rig's in the order picked.
    picture::TileJob tileJob() const;
    rig::LabelOrder rigOrder() const;
    rig::LabelLayout rigLayout() const;

    // Writes the PDF where choosePdfPath says; cancel writes nothing. Errors
    // end in the error box.
    void savePdf();
    // Where the last PDF was written; nullopt while none was.
    const std::optional<std::string>& savedPdf() const { return savedPdf_; }
    // Prints on the printer choosePrinter picks, on the stock's own paper;
    // cancel prints nothing. A printer that does not offer the paper prints
    // nothing and the error box says what to do.
    void print();

    // The stock the preview shows and a print or PDF uses: the current row of
    // the list while the search shows it; nullptr when the search hides it,
    // and then nothing prints.
    const stock::LabelStock* chosenStock() const;

    PdfPathChooser choosePdfPath;  // Qt's file dialog unless replaced
    PrinterChooser choosePrinter;  // the system's print dialog unless replaced

    QLineEdit* search;
    QTreeWidget* stocks;
    QLabel* catalogueNote;                 // where the built-in list stands in, and how many were passed over
    QPushButton* catalogueDetailsButton;   // "Details…": shows catalogueDetails; only where some were passed over
    QPlainTextEdit* catalogueDetails;      // each template or file passed over, a line each; hidden until asked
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
    QRadioButton* fillLayoutButton;    // rig labels only: "Fill the label", the default
    QRadioButton* tileLayoutButton;    // "Sheet tile"
    LabelPreview* preview;
    // How many labels on how many pages, and the fixtures whose names are
    // shortened to fit (the first few; every one in its tool tip).
    QLabel* summary;
    QPlainTextEdit* withoutLabel;  // rig labels only: each fixture left out, with why; hidden when none
    QPushButton* printButton;
    QPushButton* savePdfButton;
    QPushButton* closeButton;

protected:
    // Enter in the search box chooses the first stock the search shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillStocks(const std::string& selectedName);
    void filterStocks(const QString& text);
    void chooseFirstShownStock();
    const stock::LabelStock& currentStock() const;
    void refresh();
    QString shortenedNamesText(const picture::TileJob& job);

    const stock::Catalogue& catalogue_;
    PrintRequest request_;
    // The rig's views, made once: the rig does not change while the dialog is
    // open; and each of its fixtures that gets no label, with why.
    std::vector<rig::FixtureView> rigViews_;
    std::vector<std::string> withoutLabel_;
    std::optional<std::string> savedPdf_;
};

}  // namespace window
