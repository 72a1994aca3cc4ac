// The rig window with a rig of 100 and of 10,000 fixtures (250 a universe):
// opening the rig file until the table has painted, and scrolling the table
// a page at a time. "rows_asked" counts the distinct rows the table asked the
// model about: a window that does no work for the rows it does not show asks
// about as many rows at 10,000 fixtures as at 100.
#include "big_rig.h"
#include "paint_counter.h"
#include "rig/rig_file.h"
#include "stock/catalogue.h"
#include "window/rig/rig_model.h"
#include "window/rig/rig_window.h"

#include <QCoreApplication>
#include <QIdentityProxyModel>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>

namespace {

constexpr int kPerUniverse = 250;

// Passes the rig model through, noting each row the view asks about.
class RowsAsked : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        rows.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }

    mutable std::set<int> rows;
};

void processUntilPainted(const PaintCounter& counter, int before)
{
    while (counter.paints == before)
        QCoreApplication::processEvents();
}

// A rig file of fixtures fixtures in a folder of its own.
class RigOnDisk {
public:
    explicit RigOnDisk(int fixtures)
    {
        if (!folder_.isValid())
            throw std::runtime_error("no temporary folder");
        const int universes = std::max(1, fixtures / kPerUniverse);
        std::ofstream(file()) << rig::formatRigFile(bench::makeBigRig(universes, fixtures / universes));
    }

    std::filesystem::path file() const { return folder_.filePath("rig.csv").toStdString(); }

    std::unique_ptr<window::RigWindow> openWindow() const
    {
        static const stock::Catalogue noStock;
        auto opened = std::make_unique<window::RigWindow>(window::RigWindowEnvironment{
            .settingsFile = folder_.filePath("Tessarund.ini").toStdString(),
            .catalogue = []() -> const stock::Catalogue& { return noStock; },
            .currentRun = [] { return window::RunToAdd{}; },
        });
        opened->openFile(file());
        return opened;
    }

private:
    QTemporaryDir folder_;
};

void BM_OpenRigWindow(benchmark::State& state)
{
    const RigOnDisk rig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<window::RigWindow> opened = rig.openWindow();
        const PaintCounter table(opened->table->viewport());
        opened->show();
        processUntilPainted(table, 0);
        state.PauseTiming();
        opened->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRigWindow)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ScrollRigWindow(benchmark::State& state)
{
    const RigOnDisk rig(static_cast<int>(state.range(0)));
    const std::unique_ptr<window::RigWindow> opened = rig.openWindow();
    RowsAsked asked;
    asked.setSourceModel(&opened->model());
    opened->table->setModel(&asked);
    const PaintCounter table(opened->table->viewport());
    opened->show();
    processUntilPainted(table, 0);

    QScrollBar* bar = opened->table->verticalScrollBar();
    std::size_t rowsAsked = 0;
    for (auto _ : state) {
        asked.rows.clear();
        const int before = table.paints;
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        processUntilPainted(table, before);
        rowsAsked += asked.rows.size();
    }
    state.counters["rows_asked"]
        = benchmark::Counter(static_cast<double>(rowsAsked), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(opened->model().rowCount());
}
BENCHMARK(BM_ScrollRigWindow)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Removing every row of a rig file of rows that could not be read, as one
// step, and the undo that brings them back: one pass over the rows each, so
// 10,000 rows take about a hundred times as long as 100.
void BM_RemoveEveryUnreadRow(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("unread.csv").toStdString();
    {
        std::ofstream out(file);
        out << "Fixture,Name,Address\r\n";
        for (int row = 0; row < state.range(0); ++row)
            out << row << ",Bad,zz\r\n";
    }
    static const stock::Catalogue noStock;
    window::RigWindow opened({.settingsFile = folder.filePath("Tessarund.ini").toStdString(),
        .catalogue = []() -> const stock::Catalogue& { return noStock; },
        .currentRun = [] { return window::RunToAdd{}; }});
    opened.openFile(file);
    std::vector<int> every(static_cast<std::size_t>(opened.model().rowCount()));
    std::iota(every.begin(), every.end(), 0);
    for (auto _ : state) {
        opened.model().removeRows(every);
        opened.model().history().undo();
    }
    if (opened.model().rowCount() != state.range(0))
        state.SkipWithError("the undo did not bring every row back");
}
BENCHMARK(BM_RemoveEveryUnreadRow)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Removing every other fixture of the rig as one step, and the undo that
// brings them back, in the shown window: the rows go and come back a run
// at a time, so 10,000 fixtures take about a hundred times as long as 100.
void BM_RemoveEveryOtherFixture(benchmark::State& state)
{
    const RigOnDisk rig(static_cast<int>(state.range(0)));
    const std::unique_ptr<window::RigWindow> opened = rig.openWindow();
    opened->show();
    const int rows = opened->model().rowCount();
    std::vector<int> everyOther;
    for (int row = 0; row < rows; row += 2)
        everyOther.push_back(row);
    for (auto _ : state) {
        opened->model().removeRows(everyOther);
        opened->model().history().undo();
    }
    if (opened->model().rowCount() != rows)
        state.SkipWithError("the undo did not bring every row back");
}
BENCHMARK(BM_RemoveEveryOtherFixture)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
