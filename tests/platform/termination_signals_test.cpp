#include "platform/termination_signals.h"

#include "platform/application.h"
#include "platform/atomic_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Shows a real error box and sends the signal once it is up. Returns whether
// the box ended by itself; a box still open after a few seconds is closed
// here so that the test fails instead of hanging.
bool errorBoxEndsOnSignal(int signal)
{
    constexpr int kWaitMs = 5000;
    bool closedHere = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer sinceShown;
    poll.callOnTimeout([&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (!sinceShown.isValid()) {
            sinceShown.start();
            std::raise(signal);
        } else if (sinceShown.elapsed() > kWaitMs) {
            closedHere = true;
            box->close();
        }
    });
    poll.start();
    platform::showErrorBox("Unable to write to /nowhere/Tessarund.ini");
    return !closedHere;
}

TEST(TerminationSignals, closeTheWindowAndEndAnErrorBoxLeftOpen)
{
    struct Row {
        const char* name;
        int signal;
        bool windowOpen;  // false: the window was closed already, the box belongs to the shut-down
    };
    const Row rows[] = {
        {"SIGTERM while running", SIGTERM, true},
        {"SIGTERM at shut-down", SIGTERM, false},
        {"SIGINT at shut-down", SIGINT, false},
    };
    QWidget window;
    platform::closeOnTerminationSignals(&window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.setVisible(row.windowOpen);

        EXPECT_TRUE(errorBoxEndsOnSignal(row.signal));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(FileSizeLimitSignal, aWriteBeyondTheLimitFailsInsteadOfEndingTheProcess)
{
    tests::TempDir dir;
    const fs::path target = dir.path() / "Tessarund.ini";
    tests::writeFile(target, "old");

    const std::string result = tests::runInChild(
        [] {
            platform::ignoreFileSizeLimitSignal();
            // Only the limit: tests::limitFileSize would ignore the signal itself.
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
        },
        [&]() -> std::string {
            try {
                platform::writeFileAtomically(target, std::string(64 * 1024, 'n'));
                return "written";
            } catch (const platform::FileWriteError& error) {
                return error.code().message();
            }
        });

    EXPECT_EQ(result, "File too large");
    EXPECT_EQ(tests::readFile(target), "old");
    EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{"Tessarund.ini"});
}

}  // namespace
