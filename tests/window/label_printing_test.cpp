#include "support/error_boxes.h"
#include "support/label_sheet_reading.h"
#include "support/private_cupsd.h"
#include "support/run_command.h"
#include "window/print/print_dialog.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <memory>
#include <regex>

// "Print…" through a real CUPS queue: a private cupsd with cups-pdf queues
// whose default paper is not the stock's, and the printed PDF read back.

namespace {

std::string queueName(const char* paper)
{
    return "tessarund-" + std::to_string(::getpid()) + "-" + paper;
}

// One scheduler for the whole suite: the CUPS client library keeps the first
// server it talked to for the life of the process.
class LabelPrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!tests::PrivateCupsd::rootOnlyReason().empty())
            return;
        cupsd_ = std::make_unique<tests::PrivateCupsd>();
        cupsd_->addPdfQueue(queueName("a4"), "A4");
        cupsd_->addPdfQueue(queueName("letter"), "Letter");
        cupsd_->addPdfQueue(queueName("a4only"), "A4", a4OnlyPpd());
    }
    static void TearDownTestSuite() { cupsd_.reset(); }

    void SetUp() override
    {
        if (const std::string reason = tests::PrivateCupsd::rootOnlyReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }

    // The cups-pdf driver without US Letter paper (nor its twin ANSI A) and
    // without custom sizes: a printer that cannot take Letter stock.
    static std::filesystem::path a4OnlyPpd()
    {
        const std::filesystem::path ppd = std::filesystem::path(::testing::TempDir()) / (queueName("a4only") + ".ppd");
        std::ifstream in(tests::kCupsPdfPpd);
        std::ofstream out(ppd);
        bool inCustom = false;
        for (std::string line; std::getline(in, line);) {
            const bool custom = line.starts_with("*CustomPageSize") || line.starts_with("*ParamCustomPageSize")
                || line.find("AnySetup *CustomPageSize") != std::string::npos;
            if (line.starts_with("*CustomPageSize"))
                inCustom = true;
            const bool drop = custom || inCustom || line.find("612 792") != std::string::npos;
            if (inCustom && line.ends_with("setpagedevice\""))
                inCustom = false;
            if (!drop)
                out << line << '\n';
        }
        return ppd;
    }

    static const stock::Catalogue& catalogue()
    {
        static const stock::Catalogue installed = stock::loadCatalogue();
        return installed;
    }

    // "Print…" in the dialog on the queue, picked the way the system's print
    // dialog picks it: the printer, and with it its own default paper.
    static void printOn(window::PrintLabelsDialog& dialog, const std::string& queue)
    {
        dialog.choosePrinter = [queue](QWidget*, QPrinter& printer) {
            printer.setPrinterName(QString::fromStdString(queue));
            printer.setPageSize(QPrinterInfo::printerInfo(QString::fromStdString(queue)).defaultPageSize());
            return true;
        };
        QTest::mouseClick(dialog.printButton, Qt::LeftButton);
    }

    static window::PrintLabelsDialog* openDialog(const char* stockName)
    {
        return new window::PrintLabelsDialog(catalogue(), {.stock = stockName},
            {.params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                .nameText = "AD",
                .typeColor = tests::kSpotColor,
                .proposedPdfPath = "/nowhere/labels.pdf"});
    }

    static std::unique_ptr<tests::PrivateCupsd> cupsd_;
};

std::unique_ptr<tests::PrivateCupsd> LabelPrinting::cupsd_;

TEST_F(LabelPrinting, printsOnTheStocksOwnPaperWithEveryLabelInPlace)
{
    struct Case {
        const char* name;
        const tests::StockTemplate* stock;
        const char* queuePaper;
        const char* pageSize;  // as pdfinfo gives it
    };
    const Case cases[] = {
        {"Letter stock on an A4 queue", &tests::kAvery5160, "a4", "612 x 792 pts"},
        {"A4 stock on a Letter queue", &tests::kJac7029, "letter", "595 x 842 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string queue = queueName(c.queuePaper);
        tests::ErrorBoxes errors;
        std::unique_ptr<window::PrintLabelsDialog> dialog(openDialog(c.stock->name));
        ASSERT_EQ(dialog->chosenStock()->name(), c.stock->name);
        printOn(*dialog, queue);
        EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();

        const std::vector<std::filesystem::path> pdfs = cupsd_->finishedPdfs(queue);
        ASSERT_EQ(pdfs.size(), 1u) << cupsd_->log();
        const std::string info = tests::runCommand("pdfinfo '" + pdfs[0].string() + "'").output;
        EXPECT_TRUE(std::regex_search(info, std::regex(std::string("Page size:\\s+") + c.pageSize))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\n"))) << info;
        const std::vector<QImage> pages = tests::rasterisePdf(pdfs[0]);
        ASSERT_EQ(pages.size(), 1u);
        for (int cell = 0; cell < 30; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const QRectF want = tests::expectedTile(*c.stock, cell);
            tests::expectTileAt(pages[0], want, 0.5);
            EXPECT_EQ(tests::readKnobs(pages[0], want), cell + 1);
        }
        std::filesystem::remove(pdfs[0]);
    }
}

TEST_F(LabelPrinting, printerWithoutTheStocksPaperPrintsNothingAndSaysWhatToDo)
{
    const std::string queue = queueName("a4only");
    tests::ErrorBoxes errors;
    std::unique_ptr<window::PrintLabelsDialog> dialog(openDialog("Avery 5160"));
    printOn(*dialog, queue);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0],
        "The printer \"" + queue
            + "\" does not offer the paper of Avery 5160 (215.9 x 279.4 mm), so nothing was printed. "
              "Load that paper in the printer, or pick another printer.");
    EXPECT_EQ(cupsd_->pendingJobs(queue), "");
    EXPECT_TRUE(cupsd_->finishedPdfs(queue).empty());
    EXPECT_EQ(tests::runCommand("lpstat -W completed -o '" + queue + "'").output, "");
}

}  // namespace
