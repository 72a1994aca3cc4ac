#pragma once

#include "rdm/bus.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace window {

// Makes a connection to the daemon for one request. It runs on a worker
// thread, once per request, and may throw rdm::Error (the daemon cannot be
// reached), whose text is shown as it is.
using BusFactory = std::function<std::unique_ptr<rdm::Bus>()>;

// Runs bus requests off the GUI thread, each on a bus of its own, and hands
// what came of them back on the thread the worker lives on.
class RdmWorker : public QObject {
public:
    // What a request hands back: the change to make on the worker's thread.
    using Apply = std::function<void()>;
    // The request itself, run on a pool thread: it may read only what it holds.
    using Work = std::function<Apply(rdm::Bus&)>;
    // Called on the worker's thread when a request ends: failure is empty
    // once apply has run, otherwise the one line that says why it failed.
    using Done = std::function<void(const QString& failure)>;

    explicit RdmWorker(BusFactory makeBus, QObject* parent = nullptr);

    // Starts work; done follows unless the worker is destroyed first, in which
    // case the reply is dropped.
    void run(Work work, Done done);

    // Switches identify off on each device (UID to universe) in the
    // background, without waiting; failures are ignored.
    void switchIdentifyOff(std::map<std::string, unsigned> devices) const;

private:
    BusFactory makeBus_;
};

}  // namespace window
