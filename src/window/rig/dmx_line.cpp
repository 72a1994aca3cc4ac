/*
 * Runs every daemon request on one worker thread that takes queued tasks in the order they were
 * posted. Open builds the output and, only when no universe is missing, the session that send
 * uses. Results go back to the GUI thread through a queued call that checks the line still exists.
 * The destructor queues a restore behind any pending work and then stops the thread.
 */
#include "window/rig/dmx_line.h"

#include "rdm/error.h"

#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace window {

DmxLine::DmxLine(DmxOutputFactory makeOutput, QObject* parent)
    : QObject(parent), makeOutput_(std::move(makeOutput)), thread_([this] { run(); })
{
}

DmxLine::~DmxLine()
{
    // This is posted before stopping_ is set, so it runs after every task queued earlier.
    post([this] {
        try {
            if (session_)
                session_->restore();
        } catch (const rdm::Error&) {
            // The daemon is gone: there is nothing left to give back.
        }
        session_.reset();
        output_.reset();
    });
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DmxLine::open(std::vector<unsigned> universes,
    std::function<void(const std::vector<unsigned>& missing, const QString& failure)> ready)
{
    post([this, universes = std::move(universes), ready = std::move(ready)] {
        std::vector<unsigned> missing;
        QString failure;
        try {
            output_ = makeOutput_();
            missing = rdm::missingUniverses(*output_, universes);
            // Without a session, every later send is dropped on the check in send.
            if (missing.empty())
                session_ = std::make_unique<rdm::DmxSession>(*output_);
        } catch (const rdm::Error& error) {
            failure = QString::fromStdString(error.what());
        }
        toGui([ready, missing, failure] { ready(missing, failure); });
    });
}

void DmxLine::send(unsigned universe, std::vector<std::uint8_t> frame)
{
    post([this, universe, frame = std::move(frame)] {
        // Frames sent before a successful open, or after a failed one, are dropped here without a
        // report.
        if (!session_)
            return;
        try {
            session_->send(universe, frame);
        } catch (const rdm::Error& error) {
            toGui([this, failure = QString::fromStdString(error.what())] {
                if (onFailure)
                    onFailure(failure);
            });
        }
    });
}

void DmxLine::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void DmxLine::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // The worker returns only once stopping is set and the queue is empty, so tasks
            // already queued still run before the join.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void DmxLine::toGui(std::function<void()> action)
{
    QMetaObject::invokeMethod(
        this, [line = QPointer<DmxLine>(this), action = std::move(action)] {
            // The QPointer is null once the line has been destroyed, and the action is then
            // skipped.
            if (line)
                action();
        },
        Qt::QueuedConnection);
}

}  // namespace window
