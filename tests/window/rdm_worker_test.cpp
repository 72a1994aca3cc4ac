/*
 * Drives window::RdmWorker against a scripted line and checks two things: where each part of a
 * request runs, and what reaches its done callback. A request runs on a pool thread against the
 * bus and returns a closure, which the worker calls back on the thread that called run. Done then
 * receives an empty string on success or a one-line failure. Replies are posted back, so each test
 * waits with QTest::qWaitFor, which processes events while it polls. The fixture's teardown
 * releases the line and drains the global pool before the line and error boxes are destroyed.
 */
#include "support/error_boxes.h"
#include "support/scripted_line.h"

#include "window/rdm/rdm_worker.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using window::RdmWorker;

// Upper bound on every wait for the pool thread or its posted reply, so a reply that never comes
// fails the test instead of hanging it.
constexpr int kWaitMs = 5000;

// One request through the worker: where its parts ran and what came back.
struct Request {
    std::optional<QString> failure;  // set once done was called
    std::thread::id appliedOn;       // where the request's change was made
};

// Runs request with an Apply that does nothing, so only done writes into run; run is captured by
// reference and must outlive the reply.
void start(RdmWorker& worker, Request& run, std::function<void(rdm::Bus&)> request)
{
    worker.run(
        [request](rdm::Bus& bus) -> RdmWorker::Apply {
            request(bus);
            return [] {};
        },
        [&run](const QString& failure) { run.failure = failure; });
}

class RdmWorkerTest : public ::testing::Test {
protected:
    // Releasing first lets any request still held on the line finish, so waitForDone cannot block
    // on it; only then may the members be destroyed under the pool's tasks.
    void TearDown() override
    {
        line.release();
        QThreadPool::globalInstance()->waitForDone();
    }

    tests::ScriptedLine line;
    tests::ErrorBoxes errorBoxes;
};

// holdDiscovery keeps discover(3) blocked on the pool thread, which proves run returned before the
// request ended; after release, both done and the apply closure arrive through events processed
// inside qWaitFor.
TEST_F(RdmWorkerTest, runsTheRequestOffThisThreadAndAppliesItHere)
{
    RdmWorker worker(line.factory());
    Request run;
    line.holdDiscovery();
    worker.run(
        [&run](rdm::Bus& bus) -> RdmWorker::Apply {
            bus.discover(3);
            return [&run] { run.appliedOn = std::this_thread::get_id(); };
        },
        [&run](const QString& failure) { run.failure = failure; });

    // The call has returned while the request still waits on the line.
    EXPECT_FALSE(run.failure);
    line.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.failure.has_value(); }, kWaitMs));
    // An empty text is the success report; failures carry their message instead.
    EXPECT_EQ(*run.failure, "");
    EXPECT_EQ(run.appliedOn, std::this_thread::get_id());
    // The line records the thread of every request it served: here exactly one, and not the
    // test's.
    ASSERT_EQ(line.requestThreads().size(), 1u);
    EXPECT_NE(line.requestThreads().front(), std::this_thread::get_id());
}

TEST_F(RdmWorkerTest, aFailureIsOneLineAndNothingIsApplied)
{
    // Both rows must end in done with one line of text: the first fails in the factory before any
    // request reaches the bus, the second fails inside its own identify call.
    const struct {
        const char* name;
        std::string unreachable;                 // the factory's failure
        std::function<void(rdm::Bus&)> request;  // the request's own
        std::string failure;
    } rows[] = {
        {"noDaemon", "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3", [](rdm::Bus&) {},
            "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3"},
        {"requestFails", "", [](rdm::Bus& bus) { bus.identify(3, "7a70:00000001", true); },
            "IDENTIFY_DEVICE for 7a70:00000001 failed: Unknown PID"},
    };
    // A refusal for this device only, whose reason the worker wraps into the identify failure
    // message.
    line.identifyRefusals["7a70:00000001"] = "Unknown PID";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        line.setUnreachable(row.unreachable);
        RdmWorker worker(line.factory());
        Request run;
        start(worker, run, row.request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.failure.has_value(); }, kWaitMs));
        EXPECT_EQ(run.failure->toStdString(), row.failure);
        EXPECT_EQ(run.appliedOn, std::thread::id());
    }
    // Failures go to done alone; none of them opens an error box.
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmWorkerTest, aReplyAfterTheWorkerIsGoneIsDropped)
{
    Request run;
    {
        // The worker is destroyed while its request is still held on the line, so the reply has no
        // receiver left when it is posted.
        RdmWorker worker(line.factory());
        line.holdDiscovery();
        start(worker, run, [](rdm::Bus& bus) { bus.discover(3); });
    }
    line.release();
    // The request has ended once the pool is idle; whatever it posted back is
    // delivered now.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    QCoreApplication::sendPostedEvents();
    // Done was never called, though run itself outlives the worker.
    EXPECT_FALSE(run.failure);
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(RdmWorkerTest, switchesIdentifyOffOnEveryDeviceWithoutWaiting)
{
    line.identifyRefusals["7a70:00000001"] = "Unknown PID";  // the next device is still switched off
    {
        RdmWorker worker(line.factory());
        // The worker is destroyed at once, yet both identify-off requests still reach the line in
        // order, and the first device's refusal does not stop the second.
        worker.switchIdentifyOff({{"7a70:00000001", 3}, {"7a70:00000002", 3}});
    }
    // Waits for the pool to finish the requests queued before the worker went away.
    QThreadPool::globalInstance()->waitForDone(kWaitMs);
    EXPECT_EQ(line.requests(), (std::vector<std::string>{"identify 7a70:00000001 off", "identify 7a70:00000002 off"}));
}

}  // namespace
