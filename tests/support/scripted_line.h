#pragma once

#include "rdm/bus.h"
#include "rdm/error.h"

#include <algorithm>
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
// them, and how each device answers. It makes buses that all act on
// it, from any thread, and records every request they pass on.
//
// Set the script before a request starts; read what happened through the
// accessors, which lock.
class ScriptedLine {
public:
    std::vector<unsigned> universes{1, 3};
    unsigned deviceUniverse = 3;  // the universe the devices hang on; the others are empty
    std::vector<rdm::Device> devices;
    std::map<unsigned, std::vector<rdm::Device>> moreDevices;  // universe to its devices, besides deviceUniverse
    std::map<std::string, std::string> addressRefusals;        // UID to the NACK reason for a new address
    std::map<std::string, std::string> identifyRefusals;       // UID to the NACK reason for identify
    std::set<std::string> silent;                              // UIDs that never answer an address request
    std::set<std::string> daemonStalls;  // UIDs whose requests (but identify) the daemon does not answer in time
    // UID to its personalities; a device not listed NACKs DMX_PERSONALITY
    // with "Unknown PID". Its current personality is the first until set.
    std::map<std::string, std::vector<rdm::Personality>> personalities;
    std::set<std::string> labelled;  // UIDs whose SUPPORTED_PARAMETERS list DEVICE_LABEL
    // UID to the number of requests (but identify) the device answers before
    // it drops off the line and answers none.
    std::map<std::string, int> answersBeforeGone;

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

    // "universes", "discover 3", "identify <uid> on", "set <uid> 101",
    // "personalities <uid>", "personality <uid> 2", "label support <uid>",
    // "label <uid> <text>", in order.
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
    // The personality a device is in, one based; 0 before any was set.
    int personalitySet(const std::string& uid) const
    {
        std::lock_guard lock(mutex_);
        const auto set = personalitySet_.find(uid);
        return set == personalitySet_.end() ? 0 : set->second;
    }
    std::string label(const std::string& uid) const
    {
        std::lock_guard lock(mutex_);
        const auto label = labels_.find(uid);
        return label == labels_.end() ? std::string() : label->second;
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
            if (std::find(line_.universes.begin(), line_.universes.end(), universe) == line_.universes.end())
                throw rdm::Error(
                    "RDM discovery on universe " + std::to_string(universe) + " failed: Universe doesn't exist");
            return line_.devicesOn(universe);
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
            line_.checkDaemon(uid, "setting DMX_START_ADDRESS");
            if (!line_.hangsOn(universe, uid))
                return {uid, address, rdm::Outcome::NoAnswer, "no such device on universe " + std::to_string(universe)};
            if (!line_.stillThere(uid))
                return {uid, address, rdm::Outcome::NoAnswer, "Request timed out"};
            if (const auto refusal = line_.addressRefusals.find(uid); refusal != line_.addressRefusals.end())
                return {uid, address, rdm::Outcome::Refused, refusal->second};
            if (line_.silent.count(uid) > 0)
                return {uid, address, rdm::Outcome::NoAnswer, "Request timed out"};
            return {uid, address, rdm::Outcome::Verified, {}};
        }

        rdm::PersonalityList personalities(unsigned universe, const std::string& uid) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("personalities " + uid);
            line_.checkDaemon(uid, "DMX_PERSONALITY");
            if (!line_.answers(universe, uid))
                return {{rdm::Outcome::NoAnswer, "DMX_PERSONALITY: Request timed out"}, {}};
            const auto list = line_.personalities.find(uid);
            if (list == line_.personalities.end())
                return {{rdm::Outcome::Refused, "DMX_PERSONALITY: Unknown PID"}, {}};
            return {{rdm::Outcome::Verified, {}}, list->second};
        }

        rdm::Reply setPersonality(unsigned universe, const std::string& uid, int personality) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("personality " + uid + " " + std::to_string(personality));
            line_.checkDaemon(uid, "setting DMX_PERSONALITY");
            if (!line_.answers(universe, uid))
                return {rdm::Outcome::NoAnswer, "Request timed out"};
            const auto list = line_.personalities.find(uid);
            if (list == line_.personalities.end())
                return {rdm::Outcome::Refused, "Unknown PID"};
            if (personality < 1 || personality > static_cast<int>(list->second.size()))
                return {rdm::Outcome::Refused, "Data out of range"};
            line_.personalitySet_[uid] = personality;
            return {rdm::Outcome::Verified, {}};
        }

        rdm::LabelSupport deviceLabelSupport(unsigned universe, const std::string& uid) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("label support " + uid);
            line_.checkDaemon(uid, "SUPPORTED_PARAMETERS");
            if (!line_.answers(universe, uid))
                return {{rdm::Outcome::NoAnswer, "SUPPORTED_PARAMETERS: Request timed out"}, false};
            return {{rdm::Outcome::Verified, {}}, line_.labelled.count(uid) > 0};
        }

        rdm::Reply setDeviceLabel(unsigned universe, const std::string& uid, const std::string& label) override
        {
            std::lock_guard lock(line_.mutex_);
            line_.record("label " + uid + " " + label);
            line_.checkDaemon(uid, "setting DEVICE_LABEL");
            if (!line_.answers(universe, uid))
                return {rdm::Outcome::NoAnswer, "Request timed out"};
            if (line_.labelled.count(uid) == 0)
                return {rdm::Outcome::Refused, "Unknown PID"};
            line_.labels_[uid] = label;
            return {rdm::Outcome::Verified, {}};
        }

    private:
        ScriptedLine& line_;
    };

    std::vector<rdm::Device> devicesOn(unsigned universe) const
    {
        if (universe == deviceUniverse)
            return devices;
        const auto more = moreDevices.find(universe);
        return more == moreDevices.end() ? std::vector<rdm::Device>{} : more->second;
    }

    void checkDaemon(const std::string& uid, const std::string& what) const
    {
        if (daemonStalls.count(uid) > 0)
            throw rdm::Error(
                "No answer from the OLA daemon olad on 127.0.0.1:9010 within 5000 ms (" + what + " of " + uid + ")");
    }

    // Every UID answers on deviceUniverse; on another universe, the devices
    // listed there.
    bool hangsOn(unsigned universe, const std::string& uid) const
    {
        const std::vector<rdm::Device> on = devicesOn(universe);
        return universe == deviceUniverse
            || std::any_of(on.begin(), on.end(), [&](const rdm::Device& d) { return d.uid == uid; });
    }

    // Whether the device has not dropped off the line; counts the request.
    bool stillThere(const std::string& uid)
    {
        const auto gone = answersBeforeGone.find(uid);
        return gone == answersBeforeGone.end() || gone->second-- > 0;
    }

    bool answers(unsigned universe, const std::string& uid) { return hangsOn(universe, uid) && stillThere(uid); }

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
    std::map<std::string, int> personalitySet_;
    std::map<std::string, std::string> labels_;
};

}  // namespace tests
