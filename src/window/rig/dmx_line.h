#pragma once

#include "rdm/dmx_output.h"
#include "rdm/dmx_session.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The live patch check's DMX line: one connection to the daemon, on a thread
// of its own, so that the window never waits for the daemon. Requests run in
// the order they are made.

namespace window {

// Makes the connection; runs on the line's thread and may throw rdm::Error.
using DmxOutputFactory = std::function<std::unique_ptr<rdm::DmxOutput>()>;

class DmxLine : public QObject {
public:
    explicit DmxLine(DmxOutputFactory makeOutput, QObject* parent = nullptr);
    // Gives every universe sent to back what it held before the first frame
    // (rdm::DmxSession::restore), disconnects and waits for the thread; what
    // was still to be sent goes first.
    ~DmxLine() override;

    // Connects and looks for the universes the daemon does not have; ready
    // follows on the GUI thread with them (ascending), or with the one line
    // that says why there is no connection.
    void open(std::vector<unsigned> universes,
        std::function<void(const std::vector<unsigned>& missing, const QString& failure)> ready);
    // Sends frame to the universe once the line is open; a failure comes to onFailure.
    void send(unsigned universe, std::vector<std::uint8_t> frame);

    std::function<void(const QString& failure)> onFailure;  // on the GUI thread

private:
    void post(std::function<void()> task);
    void run();
    // Runs on the GUI thread unless the line has gone by then.
    void toGui(std::function<void()> action);

    DmxOutputFactory makeOutput_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    // The line's thread alone touches these.
    std::unique_ptr<rdm::DmxOutput> output_;
    std::unique_ptr<rdm::DmxSession> session_;
    std::thread thread_;  // last: started once the rest is in place
};

}  // namespace window
