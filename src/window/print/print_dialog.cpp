/*
 * Builds the Print labels dialog: a searchable list of the catalogue's stocks, the sheet or
 * rig-order choices, the placement on the page, and a live preview with a summary. Every control
 * change runs refresh, which rebuilds the tile job from the current choices, shows its first page
 * and enables output only when there are labels. The job comes from the sheet's request or, when
 * the request holds a rig, from fixture views worked out once in the constructor. print and
 * savePdf rebuild the same job and go through the choosePrinter and choosePdfPath members, which
 * default to the Qt dialogs.
 */
#include "window/print/print_dialog.h"

#include "picture/label_pages.h"
#include "picture/rig_label_job.h"
#include "platform/application.h"
#include "platform/byte_text.h"
#include "platform/file_dialog.h"
#include "stock/length.h"
#include "stock/system_paper.h"
#include "types/counted.h"
#include "window/print/label_preview.h"
#include "window/print/label_printing.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace window {

namespace {

// These are the stock list's column indices; ColumnCount is how many there are.
enum Column { Brand, Part, Description, LabelSize, PerPage, ColumnCount };

// Each row keeps its stock's index in catalogue_.stocks under this role in the Brand column, so
// rows can be reordered without losing their stock.
constexpr int kStockIndexRole = Qt::UserRole;

QString labelSize(const stock::LabelStock& stock)
{
    // Label sizes are held in points and shown in millimetres with one decimal.
    return QStringLiteral("%1 x %2 mm")
        .arg(stock.labelWidth / stock::kPointsPerMm, 0, 'f', 1)
        .arg(stock.labelHeight / stock::kPointsPerMm, 0, 'f', 1);
}

std::optional<std::string> choosePdfPathWithQt(QWidget* parent, const std::string& proposed)
{
    const auto chosen = platform::chooseFile(parent, {"Save PDF", "PDF *.pdf (*.pdf)", true}, proposed);
    return chosen ? std::optional(chosen->string()) : std::nullopt;
}

bool choosePrinterWithQt(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // Only an accepted dialog counts; the dialog writes the user's printer and settings into
    // printer.
    return dialog.exec() == QDialog::Accepted;
}

// Where the built-in list stands in, why; then how many templates and files
// were passed over, in one line (catalogueDetails names them). Empty for a
// complete catalogue without problems.
QString catalogueNoteText(const stock::Catalogue& catalogue)
{
    QStringList lines;
    // An incomplete catalogue gets one line, worded by whether the catalogue is installed.
    if (!catalogue.complete)
        lines << (catalogue.installed
                ? QStringLiteral("The label stock catalogue is installed but could not be read: a short built-in list "
                                 "stands in.")
                : QStringLiteral("The full label stock catalogue is not installed (Debian package glabels-data): a "
                                 "short built-in list stands in."));
    // Problems are only counted here; the Details pane lists each one.
    if (!catalogue.problems.empty())
        lines << QStringLiteral("Passed over: %1")
                     .arg(platform::textFromBytes(
                         types::counted(catalogue.problems.size(), "template or file", "templates or files")));
    // With no lines the join is empty, and buildControls then hides the note.
    return lines.join(QLatin1Char('\n'));
}

QString countText(std::size_t count, const char* one, const char* many)
{
    return platform::textFromBytes(types::counted(count, one, many));
}

}  // namespace

// "\nNames shortened to fit: fixture 7 "…", fixture 9 "…" and 3 more", with
// every one in the summary's tool tip; empty where no name is shortened.
QString PrintLabelsDialog::shortenedNamesText(const picture::TileJob& job)
{
    // As a side effect this sets the summary's tool tip to every shortened name, so it must run
    // each time the summary is rebuilt; with no shortened names the tool tip is cleared.
    constexpr std::size_t kNamedInLine = 3;
    constexpr qsizetype kLongestNaming = 60;  // characters: a name too long for a label is long here too
    const std::vector<std::size_t> shortened = picture::shortenedNames(job);
    QStringList named;
    for (const std::size_t i : shortened) {
        QString naming = platform::textFromBytes(picture::labelNamed(job.labels[i]));
        // A naming over 60 characters is cut to 58 and closed with an ellipsis and a quote, 60
        // characters in all.
        if (naming.size() > kLongestNaming)
            naming = naming.left(kLongestNaming - 2) + QStringLiteral("…\"");
        named << naming;
    }
    summary->setToolTip(named.join(QLatin1Char('\n')));
    if (named.isEmpty())
        return {};
    // The line starts with a newline because refresh appends it to the label and page count. Five
    // shortened names show the first three followed by " and 2 more".
    QString line = QStringLiteral("\nNames shortened to fit: ") + named.mid(0, kNamedInLine).join(QStringLiteral(", "));
    if (shortened.size() > kNamedInLine)
        line += QStringLiteral(" and %1 more").arg(shortened.size() - kNamedInLine);
    return line;
}

PrintLabelsDialog::PrintLabelsDialog(
    const stock::Catalogue& catalogue, const PrintChoices& choices, PrintRequest request, QWidget* parent)
    : QDialog(parent),
      choosePdfPath(choosePdfPathWithQt),
      choosePrinter(choosePrinterWithQt),
      catalogue_(catalogue),
      request_(std::move(request))
{
    // The rig's fixture views are worked out once here and reused by every refresh; without a rig,
    // rigViews_ stays empty.
    if (request_.rig)
        rigViews_ = rig::viewFixtures(*request_.rig, request_.profiles, request_.chosenColours);
    withoutLabel_ = rig::fixturesWithoutLabel(rigViews_);
    // The controls must exist before fillStocks and the setters below. Because the connections
    // come after the setters, no refresh runs until the single explicit call.
    buildControls();
    // The list is filled before any choice is read, since refresh reads the current row.
    fillStocks(choices.stock);
    thisSheet->setChecked(choices.sheets == SheetsChoice::ThisSheet);
    thisAndNext->setChecked(choices.sheets == SheetsChoice::ThisAndNext);
    toTheEnd->setChecked(choices.sheets == SheetsChoice::ToTheEnd);
    nextSheets->setValue(choices.nextSheets);
    startLabel->setValue(choices.startLabel);
    // Tenths of a millimetre become millimetres for the spin boxes, so -15 shows as -1.5 mm.
    offsetX->setValue(choices.offsetXTenthsMm / 10.0);
    offsetY->setValue(choices.offsetYTenthsMm / 10.0);
    outlines->setChecked(choices.outlines);
    addressOrderButton->setChecked(choices.rigOrder == rig::LabelOrder::Address);
    fixtureOrderButton->setChecked(choices.rigOrder == rig::LabelOrder::FixtureNumber);
    rigOrderButton->setChecked(choices.rigOrder == rig::LabelOrder::Rig);
    // Fill is always the starting layout, because the layout is not among the stored choices.
    fillLayoutButton->setChecked(true);
    refresh();

    // Every change shows at once in the preview; nothing here throws.
    connect(stocks, &QTreeWidget::currentItemChanged, this, [this] { refresh(); });
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) { filterStocks(text); });
    for (QRadioButton* choice : {thisSheet, thisAndNext, toTheEnd})
        connect(choice, &QRadioButton::toggled, this, [this] { refresh(); });
    for (QSpinBox* box : {nextSheets, startLabel})
        connect(box, &QSpinBox::valueChanged, this, [this] { refresh(); });
    for (QDoubleSpinBox* box : {offsetX, offsetY})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
    connect(outlines, &QCheckBox::toggled, this, [this] { refresh(); });
    for (QRadioButton* order : {rigOrderButton, addressOrderButton, fixtureOrderButton, fillLayoutButton})
        connect(order, &QRadioButton::toggled, this, [this] { refresh(); });
    // print and savePdf can throw (print does when the printer lacks the paper), so they run
    // through platform::guarded instead of straight from the slot.
    connect(printButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { print(); }); });
    connect(savePdfButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { savePdf(); }); });
    // Close accepts the dialog, even though its button sits in the box's reject role.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void PrintLabelsDialog::buildControls()
{
    setWindowTitle(QStringLiteral("Print labels"));

    auto* stockGroup = new QGroupBox(QStringLiteral("Label stock"), this);
    search = new QLineEdit(stockGroup);
    search->setPlaceholderText(QStringLiteral("Search brand, part or description"));
    search->setClearButtonEnabled(true);
    // The filter catches Return in the search field; see eventFilter.
    search->installEventFilter(this);
    stocks = new QTreeWidget(stockGroup);
    stocks->setColumnCount(ColumnCount);
    stocks->setHeaderLabels({QStringLiteral("Brand"), QStringLiteral("Part"), QStringLiteral("Description"),
        QStringLiteral("Label size"), QStringLiteral("Per page")});
    stocks->setRootIsDecorated(false);
    stocks->setUniformRowHeights(true);
    stocks->setAlternatingRowColors(true);
    // Only Description stretches; fillStocks sizes the other columns to their contents.
    stocks->header()->setStretchLastSection(false);
    stocks->header()->setSectionResizeMode(Description, QHeaderView::Stretch);
    stocks->setMinimumWidth(520);
    catalogueNote = new QLabel(catalogueNoteText(catalogue_), stockGroup);
    catalogueNote->setTextFormat(Qt::PlainText);  // the problems quote the template files
    catalogueNote->setWordWrap(true);
    // The note is hidden when catalogueNoteText has nothing to say.
    catalogueNote->setVisible(!catalogueNote->text().isEmpty());
    catalogueDetailsButton = new QPushButton(QStringLiteral("Details…"), stockGroup);
    catalogueDetailsButton->setCheckable(true);
    catalogueDetailsButton->setToolTip(QStringLiteral("Name each template or file passed over, with why"));
    // Details is offered only when some template or file was passed over.
    catalogueDetailsButton->setVisible(!catalogue_.problems.empty());
    catalogueDetails = new QPlainTextEdit(stockGroup);
    catalogueDetails->setReadOnly(true);
    catalogueDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The pane is at most six lines high; a longer list scrolls.
    catalogueDetails->setMaximumHeight(6 * catalogueDetails->fontMetrics().lineSpacing());
    for (const std::string& problem : catalogue_.problems)
        catalogueDetails->appendPlainText(platform::textFromBytes(problem));
    // Appending leaves the cursor at the end, so it is moved back to show the first problem.
    catalogueDetails->moveCursor(QTextCursor::Start);
    catalogueDetails->hide();
    // The checkable Details button shows and hides the list directly.
    connect(catalogueDetailsButton, &QPushButton::toggled, catalogueDetails, &QWidget::setVisible);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(catalogueNote, 1);
    noteRow->addWidget(catalogueDetailsButton, 0, Qt::AlignBottom);
    auto* stockLayout = new QVBoxLayout(stockGroup);
    stockLayout->addWidget(search);
    stockLayout->addWidget(stocks);
    stockLayout->addLayout(noteRow);
    stockLayout->addWidget(catalogueDetails);

    auto* sheetsGroup = new QGroupBox(QStringLiteral("Sheets"), this);
    thisSheet = new QRadioButton(QStringLiteral("This sheet"), sheetsGroup);
    thisAndNext = new QRadioButton(QStringLiteral("This sheet and the next"), sheetsGroup);
    nextSheets = new QSpinBox(sheetsGroup);
    nextSheets->setRange(1, kMaxNextSheets);
    toTheEnd = new QRadioButton(QStringLiteral("To the end of the line"), sheetsGroup);
    auto* nextRow = new QHBoxLayout;
    nextRow->addWidget(thisAndNext);
    nextRow->addWidget(nextSheets);
    nextRow->addStretch();
    auto* sheetsLayout = new QVBoxLayout(sheetsGroup);
    sheetsLayout->addWidget(thisSheet);
    sheetsLayout->addLayout(nextRow);
    sheetsLayout->addWidget(toTheEnd);

    auto* orderGroup = new QGroupBox(QStringLiteral("Order"), this);
    rigOrderButton = new QRadioButton(QStringLiteral("As in the rig"), orderGroup);
    addressOrderButton = new QRadioButton(QStringLiteral("By universe and address"), orderGroup);
    fixtureOrderButton = new QRadioButton(QStringLiteral("By fixture number"), orderGroup);
    auto* orderLayout = new QVBoxLayout(orderGroup);
    for (QRadioButton* order : {rigOrderButton, addressOrderButton, fixtureOrderButton})
        orderLayout->addWidget(order);
    auto* layoutGroup = new QGroupBox(QStringLiteral("Layout"), this);
    fillLayoutButton = new QRadioButton(QStringLiteral("Fill the label"), layoutGroup);
    tileLayoutButton = new QRadioButton(QStringLiteral("Sheet tile"), layoutGroup);
    auto* layoutLayout = new QVBoxLayout(layoutGroup);
    layoutLayout->addWidget(fillLayoutButton);
    layoutLayout->addWidget(tileLayoutButton);
    layoutLayout->addStretch();
    // A rig's labels are one per fixture: the order takes the place of the sheets.
    sheetsGroup->setVisible(!request_.rig);
    orderGroup->setVisible(request_.rig.has_value());
    layoutGroup->setVisible(request_.rig.has_value());

    auto* placeGroup = new QGroupBox(QStringLiteral("On the page"), this);
    startLabel = new QSpinBox(placeGroup);
    // Only the minimum is set here; refresh sets the maximum from the current stock's labels per
    // page.
    startLabel->setMinimum(1);
    const auto offsetBox = [&] {
        auto* box = new QDoubleSpinBox(placeGroup);
        // The offset boxes span plus or minus kMaxOffsetMm in half-millimetre steps, shown with
        // one decimal.
        box->setRange(-picture::kMaxOffsetMm, picture::kMaxOffsetMm);
        box->setDecimals(1);
        box->setSingleStep(0.5);
        box->setSuffix(QStringLiteral(" mm"));
        return box;
    };
    offsetX = offsetBox();
    offsetY = offsetBox();
    outlines = new QCheckBox(QStringLiteral("Grey label outlines, for a trial print on plain paper"), placeGroup);
    auto* placeLayout = new QFormLayout(placeGroup);
    placeLayout->addRow(QStringLiteral("Start at label"), startLabel);
    placeLayout->addRow(QStringLiteral("Printer offset right"), offsetX);
    placeLayout->addRow(QStringLiteral("Printer offset down"), offsetY);
    placeLayout->addRow(outlines);

    preview = new LabelPreview(this);
    summary = new QLabel(this);
    summary->setTextFormat(Qt::PlainText);  // names from the rig
    summary->setWordWrap(true);
    withoutLabel = new QPlainTextEdit(this);
    withoutLabel->setReadOnly(true);
    withoutLabel->setMaximumHeight(6 * withoutLabel->fontMetrics().lineSpacing());
    for (const std::string& fixture : withoutLabel_)
        withoutLabel->appendPlainText(platform::textFromBytes(fixture));
    withoutLabel->moveCursor(QTextCursor::Start);
    // The list of fixtures without a label appears only when there are some; its lines come from
    // the views worked out in the constructor.
    withoutLabel->setVisible(!withoutLabel_.empty());

    printButton = new QPushButton(QStringLiteral("Print…"), this);
    savePdfButton = new QPushButton(QStringLiteral("Save PDF…"), this);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(printButton, QDialogButtonBox::ActionRole);
    buttons->addButton(savePdfButton, QDialogButtonBox::ActionRole);
    buttons->addButton(closeButton, QDialogButtonBox::RejectRole);

    auto* choicesColumn = new QVBoxLayout;
    choicesColumn->addWidget(stockGroup, 1);
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(sheetsGroup);
    lowerRow->addWidget(orderGroup);
    lowerRow->addWidget(layoutGroup);
    lowerRow->addWidget(placeGroup);
    choicesColumn->addLayout(lowerRow);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview, 1);
    previewColumn->addWidget(summary);
    previewColumn->addWidget(withoutLabel);
    auto* columns = new QHBoxLayout;
    // The choices take three fifths of the width and the preview two fifths.
    columns->addLayout(choicesColumn, 3);
    columns->addLayout(previewColumn, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(980, 620);
}

void PrintLabelsDialog::fillStocks(const std::string& selectedName)
{
    // An empty or unknown name falls back to the default stock for the system's paper.
    const stock::LabelStock* wanted = stock::findStock(catalogue_, selectedName);
    if (!wanted)
        wanted = &stock::defaultStock(catalogue_, stock::systemPaperIsLetter());
    QTreeWidgetItem* current = nullptr;
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < catalogue_.stocks.size(); ++i) {
        const stock::LabelStock& s = catalogue_.stocks[i];
        auto* item = new QTreeWidgetItem({QString::fromStdString(s.brand), QString::fromStdString(s.part),
            QString::fromStdString(s.description), labelSize(s), QString::number(s.labelsPerPage())});
        // An index is stored rather than a pointer; currentStock reads it back, and filterStocks
        // uses it to break ties.
        item->setData(Brand, kStockIndexRole, static_cast<qulonglong>(i));
        item->setTextAlignment(PerPage, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
        // Stocks are matched by name, so if several share a name the last one becomes current.
        if (s.name() == wanted->name())
            current = item;
    }
    stocks->addTopLevelItems(items);
    for (int column : {Brand, Part, LabelSize, PerPage})
        stocks->resizeColumnToContents(column);
    // With no match nothing is selected, and refresh then shows no paper.
    if (current) {
        stocks->setCurrentItem(current);
        stocks->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
}

void PrintLabelsDialog::filterStocks(const QString& text)
{
    // Words are split on spaces only. An empty search has no words, so every row ranks 2 and every
    // row is shown.
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    // A part that is a word of the search first, then a part that starts
    // with one, then the rest; each group in the catalogue's order.
    const auto rank = [&](const QTreeWidgetItem* item) {
        // A part equal to a word ranks 0, a part starting with one ranks 1, and the rest rank 2.
        // For the search "5160 white", part 5160 ranks 0 and part 51600 ranks 1.
        int best = 2;
        for (const QString& word : words) {
            if (item->text(Part).compare(word, Qt::CaseInsensitive) == 0)
                best = 0;
            else if (item->text(Part).startsWith(word, Qt::CaseInsensitive))
                best = std::min(best, 1);
        }
        return std::pair(best, item->data(Brand, kStockIndexRole).toULongLong());
    };
    // The current item is put back once the rows have been taken out and added again.
    QTreeWidgetItem* const current = stocks->currentItem();
    QList<QTreeWidgetItem*> items;
    while (stocks->topLevelItemCount() > 0)
        items << stocks->takeTopLevelItem(0);
    // Every rank includes the row's catalogue index, so no two rows tie and the sorted order is
    // fully determined.
    std::stable_sort(items.begin(), items.end(),
        [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return rank(a) < rank(b); });
    stocks->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items) {
        // Every word must occur somewhere in brand, part or description, ignoring case and
        // matching substrings, so "516" matches part 5160.
        const QString haystack = item->text(Brand) + ' ' + item->text(Part) + ' ' + item->text(Description);
        const bool match = std::all_of(words.begin(), words.end(),
            [&](const QString& word) { return haystack.contains(word, Qt::CaseInsensitive); });
        item->setHidden(!match);
    }
    // The current row may now be hidden; chosenStock then returns null, and refresh shows no paper
    // until a shown row is chosen.
    if (current)
        stocks->setCurrentItem(current);
    // refresh runs even when the current item is unchanged, because hiding it changes what may be
    // printed.
    refresh();
}

void PrintLabelsDialog::chooseFirstShownStock()
{
    // Rows are in ranked order, so Return picks the best shown match.
    for (int i = 0; i < stocks->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = stocks->topLevelItem(i);
        if (!item->isHidden()) {
            stocks->setCurrentItem(item);
            stocks->scrollToItem(item);
            return;
        }
    }
}

bool PrintLabelsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseFirstShownStock();
            return true;  // the dialog's default button never sees it
        }
    }
    return QDialog::eventFilter(watched, event);
}

const stock::LabelStock& PrintLabelsDialog::currentStock() const
{
    // The stored index goes through at, which throws rather than reading past the catalogue.
    if (const QTreeWidgetItem* item = stocks->currentItem())
        return catalogue_.stocks.at(item->data(Brand, kStockIndexRole).toULongLong());
    // With no current row the default stock still supplies sizes, for example for refresh's limit
    // on the start label.
    return stock::defaultStock(catalogue_, stock::systemPaperIsLetter());
}

const stock::LabelStock* PrintLabelsDialog::chosenStock() const
{
    const QTreeWidgetItem* item = stocks->currentItem();
    // A hidden current row counts as no choice, while currentStock still returns its stock, so
    // choices() keeps the stored stock through a search that hides it.
    if (!item || item->isHidden())
        return nullptr;
    return &currentStock();
}

PrintChoices PrintLabelsDialog::choices() const
{
    PrintChoices choices;
    choices.stock = currentStock().name();
    choices.sheets = thisSheet->isChecked() ? SheetsChoice::ThisSheet
        : thisAndNext->isChecked()          ? SheetsChoice::ThisAndNext
                                            : SheetsChoice::ToTheEnd;
    choices.nextSheets = nextSheets->value();
    choices.startLabel = startLabel->value();
    // lround turns millimetres back into whole tenths, so 0.3 becomes 3 even when 0.3 * 10 falls
    // just short of it.
    choices.offsetXTenthsMm = static_cast<int>(std::lround(offsetX->value() * 10));
    choices.offsetYTenthsMm = static_cast<int>(std::lround(offsetY->value() * 10));
    choices.outlines = outlines->isChecked();
    choices.rigOrder = rigOrder();
    return choices;
}

picture::LabelJob PrintLabelsDialog::job() const
{
    // For the sheet's job, the stock and options follow the dialog and everything else comes from
    // the request.
    return {.stock = currentStock(),
        .params = request_.params,
        .nameText = request_.nameText,
        .typeColor = request_.typeColor,
        .options = printOptions(choices())};
}

rig::LabelOrder PrintLabelsDialog::rigOrder() const
{
    return addressOrderButton->isChecked() ? rig::LabelOrder::Address
        : fixtureOrderButton->isChecked()  ? rig::LabelOrder::FixtureNumber
                                           : rig::LabelOrder::Rig;
}

rig::LabelLayout PrintLabelsDialog::rigLayout() const
{
    return tileLayoutButton->isChecked() ? rig::LabelLayout::Tile : rig::LabelLayout::Fill;
}

picture::TileJob PrintLabelsDialog::tileJob() const
{
    // A rig's labels come from its fixture views in the chosen order and layout; otherwise the
    // sheet's job is tiled.
    if (request_.rig)
        return picture::rigLabelJob(
            *request_.rig, rigViews_, rigOrder(), currentStock(), printOptions(choices()), rigLayout());
    return picture::tileJob(job());
}

void PrintLabelsDialog::refresh()
{
    // Keeping the maximum at least 1 leaves the spin box a valid range even for a stock with no
    // labels per page; a lower maximum pulls the start label down with it.
    startLabel->setMaximum(std::max(currentStock().labelsPerPage(), 1));
    // With no shown stock there is no paper, and both output buttons are turned off.
    if (!chosenStock()) {
        preview->showNothing();
        summary->setText(QStringLiteral("No label stock chosen"));
        printButton->setEnabled(false);
        savePdfButton->setEnabled(false);
        return;
    }
    // current is built once and shared by the preview, the count and the shortened names.
    const picture::TileJob current = tileJob();
    preview->showJob(current);
    // The pages are laid out again here for the count; the preview lays out the same job on its
    // own.
    const std::vector<picture::TilePage> pages = picture::layoutTiles(current);
    const std::size_t labels = current.labels.size();
    QString text = countText(labels, "label", "labels") + QStringLiteral(" on ")
        + countText(pages.size(), "page", "pages") + shortenedNamesText(current);
    // The closing colon introduces the withoutLabel list shown beneath the summary.
    if (!withoutLabel_.empty())
        text += QStringLiteral("\n") + countText(withoutLabel_.size(), "fixture has", "fixtures have")
            + QStringLiteral(" no label:");
    summary->setText(text);
    // A run with no labels can be previewed but neither printed nor saved.
    printButton->setEnabled(labels > 0);
    savePdfButton->setEnabled(labels > 0);
}

void PrintLabelsDialog::savePdf()
{
    if (!chosenStock())
        return;
    // The proposed path comes from the request; a cancelled choice writes nothing.
    const std::optional<std::string> path = choosePdfPath(this, request_.proposedPdfPath);
    if (!path)
        return;
    picture::writeTilesPdf(*path, tileJob());
    // The path is kept only after the write returns, so a throwing write leaves savedPdf_ as it
    // was.
    savedPdf_ = path;
}

void PrintLabelsDialog::print()
{
    if (!chosenStock())
        return;
    const picture::TileJob printed = tileJob();
    QPrinter printer(QPrinter::HighResolution);
    // The paper is set before the dialog so that the dialog opens on the stock's paper and
    // orientation.
    setStockPaper(printer, printed.stock);
    printer.setDocName(QString::fromUtf8("Labels on " + printed.stock.name()));
    if (!choosePrinter(this, printer))
        return;
    // The print dialog puts in the chosen printer's own paper; the labels need the stock's.
    setStockPaper(printer, printed.stock);
    // The check is against the printer the user chose. If the paper is not offered, the
    // user-facing text is thrown and nothing is printed.
    if (!offersStockPaper(printer, printed.stock))
        throw std::runtime_error(paperNotOfferedText(printer.printerName().toStdString(), printed.stock));
    picture::paintTilePages(printer, printed);
}

}  // namespace window
