// The real window on the offscreen platform against the bare window (one
// button, one 473 x 609 picture) in the same run: a Follow Start click from
// the click to the sheet view's pixels updated, the first click of a fresh
// window against its tenth, and repaints with nothing changed, which must
// compose nothing (the "compositions" counter).
#include "bare_window.h"
#include "paint_counter.h"
#include "platform/scroll_bar.h"
#include "window/main/form_main.h"
#include "window/main/sheet_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// A full sheet: 30 Spot labels from address 1, Follow Start advancing 30 addresses a click.
constexpr const char* kSettings
    = "[Data]\nrgTypeDMX=0\nStartDmx=1\nLengDMX=1\nNombers=30\nPrefics=10\nEditNameBox=Spot\nLeft=0\nTop=0\n";
// Past this start the next click would reach the address limit: the sheet
// starts over, and so do the running numbers before they reach their limit.
constexpr int kLastStart = 400;
constexpr int kClicksPerWindow = 10;
constexpr int kFreshWindows = 20;
constexpr int kSettleMs = 20;

// Clicks the button, then runs the event loop until the widget has painted
// and its pixels are in the window's backing store.
void clickUntilPainted(QToolButton* button, PaintCounter& widget)
{
    const int before = widget.paints;
    QTest::mouseClick(button, Qt::LeftButton);
    while (widget.paints == before)
        QCoreApplication::processEvents();
}

void showAndSettle(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was never exposed");
    QTest::qWait(kSettleMs);
}

// The real window in a scratch folder holding its settings, counting its
// redraws and compositions.
struct RealWindow {
    RealWindow()
    {
        QFile settings(dir.filePath("Tessarund.ini"));
        if (!settings.open(QIODevice::WriteOnly) || settings.write(kSettings) < 0)
            throw std::runtime_error("cannot write the settings");
        settings.close();
        form = std::make_unique<window::TFormMain>(window::FormEnvironment{
            .executablePath = dir.filePath("Tessarund").toStdString(),
            .onRedraw = [this] { ++redraws; },
            .onCompose = [this] { ++compositions; },
        });
        showAndSettle(*form);
    }

    QTemporaryDir dir;  // goes last: the window writes its settings there when it goes
    int redraws = 0;
    int compositions = 0;
    std::unique_ptr<window::TFormMain> form;
};

void reportPerIteration(benchmark::State& state, const char* name, double count)
{
    state.counters[name] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}

// Minor page faults so far: a first write to fresh memory costs one per 4 KiB.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void BM_FollowStart_Tessarund(benchmark::State& state)
{
    RealWindow real;
    PaintCounter sheet(real.form->PaintBoxFull);
    int compositions = 0;
    long faults = 0;
    for (auto _ : state) {
        if (real.form->ScrollBarStartDmx->position() > kLastStart) {
            state.PauseTiming();
            real.form->ScrollBarStartDmx->setPosition(1);
            real.form->ScrollBarPrefics->setPosition(10);
            QTest::qWait(kSettleMs);
            state.ResumeTiming();
        }
        const int before = real.compositions;
        const long faultsBefore = pageFaults();
        clickUntilPainted(real.form->SpeedButtonPage1, sheet);
        faults += pageFaults() - faultsBefore;
        compositions += real.compositions - before;
    }
    reportPerIteration(state, "compositions", compositions);
    reportPerIteration(state, "faults", static_cast<double>(faults));
}
BENCHMARK(BM_FollowStart_Tessarund)->Unit(benchmark::kMicrosecond);

void BM_FollowStart_BareWindow(benchmark::State& state)
{
    bench::BareWindow bare;
    showAndSettle(bare);
    PaintCounter picture(bare.picture());
    long faults = 0;
    for (auto _ : state) {
        const long faultsBefore = pageFaults();
        clickUntilPainted(bare.button(), picture);
        faults += pageFaults() - faultsBefore;
    }
    reportPerIteration(state, "faults", static_cast<double>(faults));
}
BENCHMARK(BM_FollowStart_BareWindow)->Unit(benchmark::kMicrosecond);

// A fresh window each time: its first Follow Start click and its tenth, in
// wall time and in the main thread's processor time, which other work on a
// shared machine disturbs less. Before each click the start and the first
// number go back to where the settings put them, so that every click does
// the same work: left alone, the first number reaches its limit by the
// ninth click and stops changing, and later clicks have less to draw.
void BM_FollowStart_FirstAndTenthClick(benchmark::State& state)
{
    struct Cost {
        double wallUs = 0;
        double cpuUs = 0;
        long faults = 0;
    };
    Cost first;
    Cost tenth;
    for (auto _ : state) {
        state.PauseTiming();
        RealWindow real;
        PaintCounter sheet(real.form->PaintBoxFull);
        state.ResumeTiming();
        for (int click = 1; click <= kClicksPerWindow; ++click) {
            state.PauseTiming();
            real.form->ScrollBarStartDmx->setPosition(1);
            real.form->ScrollBarPrefics->setPosition(10);
            QTest::qWait(kSettleMs);
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = threadCpuMicroseconds();
            const long faultsBefore = pageFaults();
            clickUntilPainted(real.form->SpeedButtonPage1, sheet);
            Cost* cost = click == 1 ? &first : click == kClicksPerWindow ? &tenth : nullptr;
            if (cost) {
                cost->wallUs += static_cast<double>(timer.nsecsElapsed()) / 1e3;
                cost->cpuUs += threadCpuMicroseconds() - cpuBefore;
                cost->faults += pageFaults() - faultsBefore;
            }
        }
        state.PauseTiming();
        real.form.reset();
        state.ResumeTiming();
    }
    reportPerIteration(state, "first_us", first.wallUs);
    reportPerIteration(state, "tenth_us", tenth.wallUs);
    reportPerIteration(state, "first_cpu_us", first.cpuUs);
    reportPerIteration(state, "tenth_cpu_us", tenth.cpuUs);
    reportPerIteration(state, "first_faults", static_cast<double>(first.faults));
    reportPerIteration(state, "tenth_faults", static_cast<double>(tenth.faults));
}
BENCHMARK(BM_FollowStart_FirstAndTenthClick)->Iterations(kFreshWindows)->Unit(benchmark::kMicrosecond);

// The ReDraw button: its handler's redraw and the redraws of the client area's
// paints behind the pressed button, all with the same inputs.
void BM_Redraw_NothingChanged(benchmark::State& state)
{
    RealWindow real;
    PaintCounter button(real.form->SpeedButtonRepaint);
    const int redraws = real.redraws;
    const int compositions = real.compositions;
    for (auto _ : state)
        clickUntilPainted(real.form->SpeedButtonRepaint, button);
    reportPerIteration(state, "redraws", real.redraws - redraws);
    reportPerIteration(state, "compositions", real.compositions - compositions);
}
BENCHMARK(BM_Redraw_NothingChanged)->Unit(benchmark::kMicrosecond);

// The pointer down the control column and back: every control it enters and
// leaves repaints, and the client area behind it with it.
void BM_PointerSweep_NothingChanged(benchmark::State& state)
{
    RealWindow real;
    const int redraws = real.redraws;
    const int compositions = real.compositions;
    constexpr int kColumnX = 60;
    constexpr int kStep = 4;
    for (auto _ : state) {
        for (int y = 0; y < real.form->height(); y += kStep) {
            QTest::mouseMove(real.form.get(), QPoint(kColumnX, y));
            QCoreApplication::processEvents();
        }
        for (int y = real.form->height() - 1; y >= 0; y -= kStep) {
            QTest::mouseMove(real.form.get(), QPoint(kColumnX, y));
            QCoreApplication::processEvents();
        }
    }
    reportPerIteration(state, "redraws", real.redraws - redraws);
    reportPerIteration(state, "compositions", real.compositions - compositions);
}
BENCHMARK(BM_PointerSweep_NothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace
