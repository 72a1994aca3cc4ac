#pragma once

#include "rdm/bus.h"
#include "rdm/error.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tests {

// An RDM line in memory: the universes a daemon would list, the devices on
// one of them, and how each device answers. It makes buses that all act on
// it, from any thread, and records every request they pass on.
//
// Set the script before a request starts; read what happened through the
// accessors, which lock.
class ScriptedLine {
public:
    std::vector<unsigned> universes{1, 3};
    unsigned deviceUniverse = 3;  // the universe the devices hang on; the others are empty
    std::vector<rdm::Device> devices;
    std::map<std::string, std::string> addressRefusals;   // UID to the NACK reason for a new address
    std::map<std::string, std::string> identifyRefusals;  // UID to the NACK reason for identify
    std::set<std::string> silent;                         // UIDs that never answer an address request
    std::set<std::string> daemonStalls;  // UIDs whose address request the daemon does not answer in time

    // Connecting throws rdm::Error with this text while it is not empty.
    void setUnreachable(const std::string& why)
    {
        std::lock_guard lock(mutex_);
        unreachable_ = why;
    }

    // Discovery waits, for at most five seconds, until release().
    void holdDiscovery()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    std::function<std::unique_ptr<rdm::Bus>()> factory()
    {
        return [this]() -> std::unique_ptr<rdm::Bus> {
            std::lock_guard lock(mutex_);
            if (!unreachable_.empty())
                throw rdm::Error(unreachable_);
            return std::make_unique<Bus>(*this);
        };
    }

    // "universes", "discover 3", "identify <uid> on", "set <uid> 101", in order.
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::thread::id> requestThreads() const
    {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    bool identifying(const std::string& uid) const
    {
        std::lock_guard lock(mutex_);
        return identifying_.count(uid) > 0;
    }

private:
    class Bus : public rdm::Bus {
    public:
        explicit Bus(ScriptedLine& line) : line_(line) { }

        std::vector<unsigned> universes() override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("universes");
            return line_.universes;
        }

        std::vector<rdm::Device> discover(unsigned universe) override
        {
            std::unique_lock lock(line_.mutex_);
            line_.record("discover " + std::to_string(universe));
            line_.released_.wait_for(lock, std::chrono::seconds(5), [this] { return !line_.held_; });
            return universe == line_.deviceUniverse ? line_.devices : std::vector<rdm::Device>{};
        }

        void identify(unsigned, const std::string& uid, bool on) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("identify " + uid + (on ? " on" : " off"));
            if (const auto refusal = line_.identifyRefusals.find(uid); refusal != line_.identifyRefusals.end())
                throw rdm::Error("IDENTIFY_DEVICE for " + uid + " failed: " + refusal->second);
            if (on)
                line_.identifying_.insert(uid);
            else
                line_.identifying_.erase(uid);
        }

        rdm::AssignResult setStartAddress(unsigned universe, const std::string& uid, int address) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("set " + uid + " " + std::to_string(address));
            if (line_.daemonStalls.count(uid) > 0)
                throw rdm::Error("No answer from the OLA daemon olad on 127.0.0.1:9010 within 5000 ms (setting "
                                 "DMX_START_ADDRESS of "
                    + uid + ")");
            if (universe != line_.deviceUniverse)
                return {uid, address, rdm::Outcome::NoAnswer, "no such device on universe " + std::to_string(universe)};
            if (const auto refusal = line_.addressRefusals.find(uid); refusal != line_.addressRefusals.end())
                return {uid, address, rdm::Outcome::Refused, refusal->second};
            if (line_.silent.count(uid) > 0)
                return {uid, address, rdm::Outcome::NoAnswer, "Request timed out"};
            return {uid, address, rdm::Outcome::Verified, {}};
        }

    private:
        ScriptedLine& line_;
    };

    void record(const std::string& request)
    {
        requests_.push_back(request);
        threads_.push_back(std::this_thread::get_id());
    }

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::string unreachable_;
    std::vector<std::string> requests_;
    std::vector<std::thread::id> threads_;
    std::set<std::string> identifying_;
};

}  // namespace tests
