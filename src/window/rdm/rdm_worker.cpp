#include "window/rdm/rdm_worker.h"

#include "platform/application.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace window {

namespace {

struct Reply {
    RdmWorker::Apply apply;
    QString failure;
};

}  // namespace

RdmWorker::RdmWorker(BusFactory makeBus, QObject* parent) : QObject(parent), makeBus_(std::move(makeBus)) { }

void RdmWorker::run(Work work, Done done)
{
    // The watcher is a child of the worker: when the worker goes, the watcher
    // goes with it and the reply is dropped.
    auto* watcher = new QFutureWatcher<Reply>(this);
    connect(watcher, &QFutureWatcher<Reply>::finished, this, [watcher, done = std::move(done)] {
        const Reply reply = watcher->result();
        watcher->deleteLater();
        if (reply.apply)
            platform::guarded(reply.apply);
        done(reply.failure);
    });
    watcher->setFuture(QtConcurrent::run([makeBus = makeBus_, work = std::move(work)]() -> Reply {
        try {
            const std::unique_ptr<rdm::Bus> bus = makeBus();
            return {work(*bus), {}};
        } catch (const std::exception& error) {
            return {{}, QString::fromUtf8(error.what())};
        } catch (...) {
            return {{}, QStringLiteral("Unknown error")};
        }
    }));
}

void RdmWorker::switchIdentifyOff(std::map<std::string, unsigned> devices) const
{
    if (devices.empty())
        return;
    (void)QtConcurrent::run([makeBus = makeBus_, devices = std::move(devices)] {
        try {
            const std::unique_ptr<rdm::Bus> bus = makeBus();
            for (const auto& [uid, universe] : devices) {
                try {
                    bus->identify(universe, uid, false);
                } catch (const std::exception&) {
                    // The next device may still answer.
                }
            }
        } catch (...) {
            // No daemon: nothing can be switched off.
        }
    });
}

}  // namespace window
