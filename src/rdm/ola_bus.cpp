/*
 * Connects to olad over one TCP socket on the loopback address and serves both the RDM bus and the
 * DMX output over it. Every request goes through call(), which hands OLA a callback and runs the
 * select server until that callback, a close or a time-out stops it. Requests are numbered so that
 * a late reply to an abandoned one is dropped. Sets go through setThenRead, which sends the set,
 * then the matching get, and compares the two. UIDs and value ranges are checked before anything
 * is sent. connectBus builds the object and turns any exception into a message.
 */
#include "rdm/ola_module.h"

#include "rdm/dmx_output.h"
#include "rdm/error.h"
#include "rdm/ola_bus.h"
#include "sheet/address_plan.h"
#include "types/quoted.h"

#include <ola/Callback.h>
#include <ola/Clock.h>
#include <ola/DmxBuffer.h>
#include <ola/client/ClientArgs.h>
#include <ola/client/ClientRDMAPIShim.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>
#include <ola/rdm/RDMAPI.h>
#include <ola/rdm/RDMEnums.h>
#include <ola/rdm/RDMHelper.h>
#include <ola/rdm/UID.h>
#include <ola/rdm/UIDSet.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace rdm {
namespace {

using ola::rdm::ResponseStatus;

// How long the destructor lets the select server notice its own shutdown.
constexpr int kCloseNoticeMicroseconds = 100000;

// DMX_PERSONALITY numbers personalities in one byte, from 1.
constexpr int kLastPersonality = 255;

// What DEVICE_INFO reports for a device that has no start address.
constexpr std::uint16_t kNoStartAddress = 0xFFFF;

// Picks OLA's single-use callback class by argument count, one to four; a request with any other
// count does not compile.
template <typename... Args>
struct SingleUse;
template <typename A>
struct SingleUse<A> {
    using type = ola::SingleUseCallback1<void, A>;
};
template <typename A, typename B>
struct SingleUse<A, B> {
    using type = ola::SingleUseCallback2<void, A, B>;
};
template <typename A, typename B, typename C>
struct SingleUse<A, B, C> {
    using type = ola::SingleUseCallback3<void, A, B, C>;
};
template <typename A, typename B, typename C, typename D>
struct SingleUse<A, B, C, D> {
    using type = ola::SingleUseCallback4<void, A, B, C, D>;
};

// OLA's callbacks bind member functions only; this one runs a std::function,
// so each request keeps its reply handling beside the call that sends it.
template <typename... Args>
class FunctionCallback final : public SingleUse<Args...>::type {
public:
    // Holds its own copy of the handler; the handlers given by call() capture call()'s locals by
    // reference, which the id check guards.
    explicit FunctionCallback(std::function<void(Args...)> run) : run_(std::move(run)) { }

private:
    // Called by OLA with the reply's arguments and passes them on unchanged.
    void DoRun(Args... args) override { run_(args...); }

    std::function<void(Args...)> run_;
};

// Issues a request with the callback for its reply; OLA's reason goes to the
// string when it will not send it. Args are named at each call, never deduced.
template <typename... Args>
using Sender = std::type_identity_t<std::function<bool(FunctionCallback<Args...>*, std::string*)>>;
// type_identity_t keeps Args out of deduction, so a lambda converts to the std::function named by
// the explicit Args.
template <typename... Args>
using Handler = std::type_identity_t<std::function<void(Args...)>>;

// What a device's answer came to. OLA leaves some of ResponseStatus's members
// unset on failures, so the status is read once here rather than copied.
struct Answer {
    // acked and nacked are never both true; both false means no usable answer, with the reason in
    // text.
    bool acked = false;
    bool nacked = false;
    std::string text;  // the NACK reason or the failure; empty when acked
};

// The order matters: an error string or a non-OK response code decides the answer before WasNacked
// or WasAcked is asked.
Answer answerOf(const ResponseStatus& status)
{
    if (!status.error.empty())
        return {false, false, status.error};
    if (status.response_code != ola::rdm::RDM_COMPLETED_OK)
        return {false, false, ola::rdm::StatusCodeToString(status.response_code)};
    if (status.WasNacked())
        return {false, true, ola::rdm::NackReasonToString(status.NackReason())};
    if (status.WasAcked())
        return {true, false, {}};
    // Any other response type is reported by its number.
    return {false, false, "unexpected response type " + std::to_string(status.response_type)};
}

// A failed answer as a reply: a NACK is Refused, anything else NoAnswer.
Reply failedReply(const Answer& answer, const std::string& lead)
{
    // Example: a NACK with lead "DMX_PERSONALITY: " gives Refused, with OLA's text for the reason
    // after that lead.
    return {answer.nacked ? Outcome::Refused : Outcome::NoAnswer, lead + answer.text};
}

// The UID a set may go to; nullptr, with why, for a malformed UID and for a
// broadcast one, which OLA accepts but which would set every device at once.
std::unique_ptr<ola::rdm::UID> setTarget(const std::string& uid, std::string& why)
{
    // FromString gives nullptr for text it cannot parse; the UID is owned here.
    std::unique_ptr<ola::rdm::UID> target(ola::rdm::UID::FromString(uid));
    if (!target)
        why = "not a UID";
    else if (target->IsBroadcast())
        why = "a broadcast UID reaches every device";
    else
        return target;
    return nullptr;
}

// One connection to olad, for RDM requests and for DMX frames.
class OlaBus final : public Bus, public DmxOutput {
public:
    // Connects at once and throws Error when olad cannot be reached or the client cannot be set
    // up.
    OlaBus(std::chrono::milliseconds timeout, std::uint16_t port);
    // Not copyable: the close handler registered with OLA holds this object's address.
    OlaBus(const OlaBus&) = delete;
    OlaBus& operator=(const OlaBus&) = delete;
    ~OlaBus() override;

    std::vector<unsigned> universes() override;
    std::vector<Device> discover(unsigned universe) override;
    void identify(unsigned universe, const std::string& uid, bool on) override;
    AssignResult setStartAddress(unsigned universe, const std::string& uid, int address) override;
    PersonalityList personalities(unsigned universe, const std::string& uid) override;
    Reply setPersonality(unsigned universe, const std::string& uid, int personality) override;
    LabelSupport deviceLabelSupport(unsigned universe, const std::string& uid) override;
    Reply setDeviceLabel(unsigned universe, const std::string& uid, const std::string& label) override;
    void sendDmx(unsigned universe, std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> dmx(unsigned universe) override;

private:
    // Sends a set of pid, then its get, and compares: readBack turns the
    // get's values into the text read back when they differ from what was
    // set, or an empty string when they are the same.
    template <typename... Values>
    Reply setThenRead(const std::string& pid, const std::string& uid, const Sender<const ResponseStatus&>& set,
        const Sender<const ResponseStatus&, Values...>& get,
        const std::type_identity_t<std::function<std::string(Values...)>>& readBack);

    // Sends one request and runs the select server until its reply has been
    // handled, the connection closes or the time-out passes. send returns
    // false, with OLA's reason, when OLA will not send the request; call()
    // then returns that reason. Returns an empty string once the reply has
    // been handled; throws Error when the connection is lost or no reply came
    // in time.
    template <typename... Args>
    std::string call(const std::string& what, const Sender<Args...>& send, const Handler<Args...>& reply);

    // Fills device from DEVICE_INFO, MANUFACTURER_LABEL and DEVICE_MODEL_DESCRIPTION; a field
    // whose request is not acked is left as it was.
    void deviceDetails(unsigned universe, const ola::rdm::UID& uid, Device& device);
    std::string daemonName() const;
    // Each records why the select server stopped, then stops it.
    void connectionClosed();
    void timeUp();

    std::chrono::milliseconds timeout_;
    std::uint16_t port_;
    unsigned request_ = 0;  // the request being waited for; replies to earlier ones are dropped
    // Set once the connection closes and never cleared, so every call() after that throws.
    bool closed_ = false;
    // Reset before each wait; tells call() whether its time-out has already run.
    bool timedOut_ = false;
    // The select server and socket are declared before the objects built on them: client_ uses
    // socket_, shim_ wraps client_, and api_ wraps shim_.
    ola::io::SelectServer selectServer_;
    std::unique_ptr<ola::network::TCPSocket> socket_;
    std::unique_ptr<ola::client::OlaClient> client_;
    std::unique_ptr<ola::client::ClientRDMAPIShim> shim_;
    std::unique_ptr<ola::rdm::RDMAPI> api_;
};

OlaBus::OlaBus(std::chrono::milliseconds timeout, std::uint16_t port) : timeout_(timeout), port_(port)
{
    // A socket of our own rather than OlaClientWrapper: the wrapper knows only
    // the default port, and with auto-start it would launch a daemon.
    socket_.reset(
        ola::network::TCPSocket::Connect(ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
    // Connect gives nullptr when nothing listens on the port.
    if (!socket_) {
        std::string start = "olad -l 3";
        // Example: port 9011 suggests "olad -l 3 -r 9011"; the default port adds no -r.
        if (port != kOlaDefaultPort)
            start += " -r " + std::to_string(port);
        throw Error("Cannot reach " + daemonName() + "; start it with: " + start);
    }
    // Sets TCP_NODELAY, so each small request leaves at once instead of waiting to be batched.
    socket_->SetNoDelay();
    client_ = std::make_unique<ola::client::OlaClient>(socket_.get());
    // A throw here still frees socket_ and client_ through their unique_ptrs; the destructor body
    // does not run for a constructor that throws.
    if (!client_->Setup())
        throw Error("Cannot set up a client for " + daemonName());
    client_->SetCloseHandler(ola::NewSingleCallback(this, &OlaBus::connectionClosed));
    // Without this the select server would never read the socket, and no reply would reach a
    // callback.
    selectServer_.AddReadDescriptor(socket_.get());
    // RDMAPI sends its requests through the shim over this client; the RDM methods all go through
    // api_.
    shim_ = std::make_unique<ola::client::ClientRDMAPIShim>(client_.get());
    api_ = std::make_unique<ola::rdm::RDMAPI>(shim_.get());
}

OlaBus::~OlaBus()
{
    // The client frees the close handler only by running it, so the
    // connection is shut down here and the select server left to notice.
    if (!closed_) {
        ::shutdown(socket_->ReadDescriptor(), SHUT_RDWR);
        // Gives the close handler up to 100 ms to run and set closed_.
        selectServer_.RunOnce(ola::TimeInterval(0, kCloseNoticeMicroseconds));
    }
    // A closed socket has left the select server by itself.
    if (!closed_)
        selectServer_.RemoveReadDescriptor(socket_.get());
    // Torn down in reverse order of construction, each before the object it was built on.
    api_.reset();
    shim_.reset();
    client_.reset();
}

std::string OlaBus::daemonName() const
{
    return "the OLA daemon olad on 127.0.0.1:" + std::to_string(port_);
}

void OlaBus::connectionClosed()
{
    closed_ = true;
    // Stops the Run() in call(), which then sees closed_ and throws.
    selectServer_.Terminate();
}

void OlaBus::timeUp()
{
    timedOut_ = true;
    selectServer_.Terminate();
}

template <typename... Args>
std::string OlaBus::call(const std::string& what, const Sender<Args...>& send, const Handler<Args...>& reply)
{
    if (closed_)
        throw Error("Lost the connection to " + daemonName());
    // Each call takes a new number; the callback compares it with request_ before touching
    // anything.
    const unsigned id = ++request_;
    bool answered = false;
    // The client may run this long after call() gave up on it (a late reply,
    // or the client's own clean-up), so it touches call()'s locals only while
    // its request is still the one being waited for.
    auto* callback = new FunctionCallback<Args...>([this, id, &answered, &reply](Args... args) {
        // A stale reply: call() has moved on, and answered and reply may no longer exist.
        if (id != request_)
            return;
        reply(args...);
        answered = true;
        selectServer_.Terminate();
    });
    std::string refusal;
    if (!send(callback, &refusal)) {
        // Moves request_ past id, so the callback does nothing if OLA runs it later.
        ++request_;
        // Example: an empty reason becomes "OLA would not send it".
        return refusal.empty() ? "OLA would not send it" : refusal;
    }
    timedOut_ = false;
    // A single-shot timer in milliseconds; timeUp stops the server when it fires.
    const auto timer = selectServer_.RegisterSingleTimeout(
        static_cast<unsigned>(timeout_.count()), ola::NewSingleCallback(this, &OlaBus::timeUp));
    // Returns once the reply handler, connectionClosed or timeUp calls Terminate.
    selectServer_.Run();
    // Cancelling a time-out that has already run would leave its id in the
    // server's removal set, where a later time-out could match it.
    if (!timedOut_)
        selectServer_.RemoveTimeout(timer);
    // From here a late reply finds a different id and is ignored, so it cannot write to answered
    // after call() returns.
    ++request_;
    // Checked before answered, so a lost connection throws even when the reply was handled in the
    // same run.
    if (closed_)
        throw Error("Lost the connection to " + daemonName() + " (" + what + ")");
    if (!answered)
        throw Error(
            "No answer from " + daemonName() + " within " + std::to_string(timeout_.count()) + " ms (" + what + ")");
    return {};
}

std::vector<unsigned> OlaBus::universes()
{
    std::vector<unsigned> ids;
    // Empty when olad reports success; the list is collected even so and thrown away on failure.
    std::string failure;
    using List = std::vector<ola::client::OlaUniverse>;
    call<const ola::client::Result&, const List&>(
        "listing the universes",
        [this](auto* callback, std::string*) {
            // FetchUniverseList has no way to refuse, so the sender always returns true; an error
            // from olad comes back in the result instead.
            client_->FetchUniverseList(callback);
            return true;
        },
        [&](const ola::client::Result& result, const List& list) {
            failure = result.Error();
            for (const ola::client::OlaUniverse& universe : list)
                ids.push_back(universe.Id());
        });
    if (!failure.empty())
        throw Error("Listing the universes failed: " + failure);
    // Sorted here so the ascending order promised to callers does not depend on olad's order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<Device> OlaBus::discover(unsigned universe)
{
    const std::string what = "RDM discovery on universe " + std::to_string(universe);
    ola::rdm::UIDSet found;
    std::string failure;
    call<const ola::client::Result&, const ola::rdm::UIDSet&>(
        what,
        [&](auto* callback, std::string*) {
            // Full discovery rather than incremental, so every device on the line is searched for
            // anew.
            client_->RunDiscovery(universe, ola::client::DISCOVERY_FULL, callback);
            return true;
        },
        [&](const ola::client::Result& result, const ola::rdm::UIDSet& uids) {
            failure = result.Error();
            found = uids;
        });
    if (!failure.empty())
        throw Error(what + " failed: " + failure);

    std::vector<Device> devices;
    for (auto it = found.Begin(); it != found.End(); ++it) {
        Device device;
        device.uid = it->ToString();
        // Starts unknown; only an acked DEVICE_INFO in deviceDetails sets it true.
        device.infoKnown = false;
        // Three requests per device, in UID order; an Error from any of them ends discovery and
        // reaches the caller.
        deviceDetails(universe, *it, device);
        devices.push_back(std::move(device));
    }
    return devices;
}

void OlaBus::deviceDetails(unsigned universe, const ola::rdm::UID& uid, Device& device)
{
    const std::string about = " of " + uid.ToString();
    call<const ResponseStatus&, const ola::rdm::DeviceDescriptor&>(
        "DEVICE_INFO" + about,
        [&](auto* callback, std::string* error) {
            return api_->GetDeviceInfo(universe, uid, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](const ResponseStatus& status, const ola::rdm::DeviceDescriptor& info) {
            // A NACK or failed answer leaves the device as discover built it: UID only, with
            // infoKnown false.
            if (!status.WasAcked())
                return;
            device.infoKnown = true;
            device.footprint = info.dmx_footprint;
            device.personality = info.current_personality;
            device.personalityCount = info.personality_count;
            // Example: footprint 12 with start 0xFFFF, or footprint 0 with any start, gives
            // startAddress 0; footprint 12 at 37 gives 37.
            const bool hasAddress = info.dmx_footprint > 0 && info.dmx_start_address != kNoStartAddress
                && info.dmx_start_address >= 1 && info.dmx_start_address <= sheet::kLastChannel;
            device.startAddress = hasAddress ? info.dmx_start_address : 0;
        });

    using LabelRequest = bool (ola::rdm::RDMAPI::*)(unsigned, const ola::rdm::UID&, uint16_t,
        ola::SingleUseCallback2<void, const ResponseStatus&, const std::string&>*, std::string*);
    // Both label getters share one signature, so one lambda reads either PID through a
    // member-function pointer into its field.
    const auto label = [&](const std::string& pid, LabelRequest request, std::string& into) {
        call<const ResponseStatus&, const std::string&>(
            pid + about,
            [&](auto* callback, std::string* error) {
                return (api_.get()->*request)(universe, uid, ola::rdm::ROOT_RDM_DEVICE, callback, error);
            },
            [&](const ResponseStatus& status, const std::string& text) {
                // An unanswered or refused label keeps the field as it was, empty for a new
                // device.
                if (status.WasAcked())
                    into = text;
            });
    };
    label("MANUFACTURER_LABEL", &ola::rdm::RDMAPI::GetManufacturerLabel, device.manufacturer);
    label("DEVICE_MODEL_DESCRIPTION", &ola::rdm::RDMAPI::GetDeviceModelDescription, device.model);
}

void OlaBus::identify(unsigned universe, const std::string& uid, bool on)
{
    // Parsed with FromString, not setTarget, so a broadcast UID is accepted for identify.
    const std::unique_ptr<ola::rdm::UID> target(ola::rdm::UID::FromString(uid));
    if (!target)
        throw Error("Not a UID: \"" + uid + "\"");
    const std::string what = std::string("IDENTIFY_DEVICE ") + (on ? "on" : "off") + " for " + uid;
    Answer answer;
    const std::string refusal = call<const ResponseStatus&>(
        what,
        [&](auto* callback, std::string* error) {
            return api_->IdentifyDevice(universe, *target, ola::rdm::ROOT_RDM_DEVICE, on, callback, error);
        },
        [&](const ResponseStatus& status) { answer = answerOf(status); });
    // Unlike the sets, identify throws on every failure: OLA's refusal, a NACK or no answer alike.
    if (!refusal.empty())
        throw Error(what + " failed: " + refusal);
    if (!answer.acked)
        throw Error(what + " failed: " + answer.text);
}

template <typename... Values>
Reply OlaBus::setThenRead(const std::string& pid, const std::string& uid, const Sender<const ResponseStatus&>& set,
    const Sender<const ResponseStatus&, Values...>& get,
    const std::type_identity_t<std::function<std::string(Values...)>>& readBack)
{
    Answer setAnswer;
    const std::string refusal = call<const ResponseStatus&>(
        "setting " + pid + " of " + uid, set, [&](const ResponseStatus& status) { setAnswer = answerOf(status); });
    // OLA would not send the set, so it is reported as Refused with OLA's reason.
    if (!refusal.empty())
        return {Outcome::Refused, refusal};
    // No lead text, so a NACK's detail is the bare reason text; setDeviceLabel compares against
    // exactly that.
    if (!setAnswer.acked)
        return failedReply(setAnswer, {});

    Answer getAnswer;
    std::string different;
    call<const ResponseStatus&, Values...>(
        "reading back " + pid + " of " + uid, get, [&](const ResponseStatus& status, Values... values) {
            getAnswer = answerOf(status);
            if (getAnswer.acked)
                different = readBack(values...);
        });
    // Any failed read-back, a NACK included, is NoAnswer, with "read-back: " before the reason.
    if (!getAnswer.acked)
        return {Outcome::NoAnswer, "read-back: " + getAnswer.text};
    // Example: address 37 set and 1 read back gives Mismatch with "read back 1".
    if (!different.empty())
        return {Outcome::Mismatch, "read back " + different};
    return {Outcome::Verified, {}};
}

AssignResult OlaBus::setStartAddress(unsigned universe, const std::string& uid, int address)
{
    // Starts as Refused, so each check below only fills in detail before returning.
    AssignResult result{uid, address, Outcome::Refused, {}};
    const std::unique_ptr<ola::rdm::UID> target = setTarget(uid, result.detail);
    if (!target)
        return result;
    // Checked before the cast to uint16, so 70000 is refused rather than sent as a wrapped value.
    if (address < 1 || address > sheet::kLastChannel) {
        result.detail = "address outside 1.." + std::to_string(sheet::kLastChannel);
        return result;
    }
    const Reply reply = setThenRead<std::uint16_t>(
        "DMX_START_ADDRESS", uid,
        [&](auto* callback, std::string* error) {
            return api_->SetDMXAddress(
                universe, *target, ola::rdm::ROOT_RDM_DEVICE, static_cast<std::uint16_t>(address), callback, error);
        },
        [&](auto* callback, std::string* error) {
            return api_->GetDMXAddress(universe, *target, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](std::uint16_t value) { return value == address ? std::string() : std::to_string(value); });
    result.outcome = reply.outcome;
    result.detail = reply.detail;
    return result;
}

PersonalityList OlaBus::personalities(unsigned universe, const std::string& uid)
{
    PersonalityList list;
    // A plain parse: reads are not limited to non-broadcast UIDs as the sets are.
    const std::unique_ptr<ola::rdm::UID> target(ola::rdm::UID::FromString(uid));
    if (!target) {
        list.reply = {Outcome::Refused, "not a UID"};
        return list;
    }
    Answer answer;
    int count = 0;
    std::string refusal = call<const ResponseStatus&, std::uint8_t, std::uint8_t>(
        "DMX_PERSONALITY of " + uid,
        [&](auto* callback, std::string* error) {
            return api_->GetDMXPersonality(universe, *target, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](const ResponseStatus& status, std::uint8_t, std::uint8_t personalityCount) {
            answer = answerOf(status);
            count = personalityCount;
        });
    // Either failure ends the reading with no personalities listed.
    if (!refusal.empty() || !answer.acked) {
        list.reply = refusal.empty() ? failedReply(answer, "DMX_PERSONALITY: ") : Reply{Outcome::Refused, refusal};
        return list;
    }
    // A count of 0 lists nothing and still ends Verified.
    for (int number = 1; number <= count; ++number) {
        const std::string pid = "DMX_PERSONALITY_DESCRIPTION " + std::to_string(number);
        Personality personality;
        refusal = call<const ResponseStatus&, std::uint8_t, std::uint16_t, const std::string&>(
            pid + " of " + uid,
            [&](auto* callback, std::string* error) {
                return api_->GetDMXPersonalityDescription(
                    universe, *target, ola::rdm::ROOT_RDM_DEVICE, static_cast<std::uint8_t>(number), callback, error);
            },
            [&](const ResponseStatus& status, std::uint8_t, std::uint16_t slots, const std::string& description) {
                answer = answerOf(status);
                // The slot count is the personality's footprint.
                personality = {number, slots, description};
            });
        // The first failure stops the loop; personalities read before it stay in the list.
        if (!refusal.empty() || !answer.acked) {
            list.reply = refusal.empty() ? failedReply(answer, pid + ": ") : Reply{Outcome::Refused, refusal};
            return list;
        }
        list.personalities.push_back(std::move(personality));
    }
    list.reply = {Outcome::Verified, {}};
    return list;
}

Reply OlaBus::setPersonality(unsigned universe, const std::string& uid, int personality)
{
    std::string why;
    const std::unique_ptr<ola::rdm::UID> target = setTarget(uid, why);
    if (!target)
        return {Outcome::Refused, why};
    // Checked before the cast to uint8, so 256 cannot go out as 0.
    if (personality < 1 || personality > kLastPersonality)
        return {Outcome::Refused, "personality outside 1.." + std::to_string(kLastPersonality)};
    return setThenRead<std::uint8_t, std::uint8_t>(
        "DMX_PERSONALITY", uid,
        [&](auto* callback, std::string* error) {
            return api_->SetDMXPersonality(
                universe, *target, ola::rdm::ROOT_RDM_DEVICE, static_cast<std::uint8_t>(personality), callback, error);
        },
        [&](auto* callback, std::string* error) {
            return api_->GetDMXPersonality(universe, *target, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](std::uint8_t current, std::uint8_t) {
            return current == personality ? std::string() : std::to_string(current);
        });
}

LabelSupport OlaBus::deviceLabelSupport(unsigned universe, const std::string& uid)
{
    LabelSupport support;
    const std::unique_ptr<ola::rdm::UID> target(ola::rdm::UID::FromString(uid));
    if (!target) {
        support.reply = {Outcome::Refused, "not a UID"};
        return support;
    }
    Answer answer;
    const std::string refusal = call<const ResponseStatus&, const std::vector<std::uint16_t>&>(
        "SUPPORTED_PARAMETERS of " + uid,
        [&](auto* callback, std::string* error) {
            return api_->GetSupportedParameters(universe, *target, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](const ResponseStatus& status, const std::vector<std::uint16_t>& pids) {
            answer = answerOf(status);
            // Only an acked list can make supported true; a NACK or failure leaves it false.
            support.supported
                = answer.acked && std::find(pids.begin(), pids.end(), ola::rdm::PID_DEVICE_LABEL) != pids.end();
        });
    if (!refusal.empty())
        support.reply = {Outcome::Refused, refusal};
    else if (answer.acked || answer.nacked)
        support.reply = {Outcome::Verified, {}};
    else
        support.reply = failedReply(answer, "SUPPORTED_PARAMETERS: ");
    return support;
}

Reply OlaBus::setDeviceLabel(unsigned universe, const std::string& uid, const std::string& label)
{
    std::string why;
    const std::unique_ptr<ola::rdm::UID> target = setTarget(uid, why);
    if (!target)
        return {Outcome::Refused, why};
    // Counted in bytes, so a UTF-8 label of fewer than 32 characters may still be refused.
    if (label.size() > kMaxDeviceLabelBytes)
        return {Outcome::Refused, "label longer than " + std::to_string(kMaxDeviceLabelBytes) + " bytes"};
    Reply reply = setThenRead<const std::string&>(
        "DEVICE_LABEL", uid,
        [&](auto* callback, std::string* error) {
            return api_->SetDeviceLabel(universe, *target, ola::rdm::ROOT_RDM_DEVICE, label, callback, error);
        },
        [&](auto* callback, std::string* error) {
            return api_->GetDeviceLabel(universe, *target, ola::rdm::ROOT_RDM_DEVICE, callback, error);
        },
        [&](const std::string& current) { return current == label ? std::string() : types::quoted(current); });
    // A device may list DEVICE_LABEL for reading only: it has no label to set.
    if (reply.outcome == Outcome::Refused
        && reply.detail == ola::rdm::NackReasonToString(ola::rdm::NR_UNSUPPORTED_COMMAND_CLASS))
        return {Outcome::Unsupported, "this device does not let its label be set"};
    // Every other outcome, Verified, Mismatch, NoAnswer and other refusals, passes through
    // unchanged.
    return reply;
}

void OlaBus::sendDmx(unsigned universe, std::span<const std::uint8_t> frame)
{
    const std::string what = "sending DMX to universe " + std::to_string(universe);
    // Checked before any request: 513 channels or more throws without contacting olad.
    if (frame.size() > static_cast<std::size_t>(sheet::kLastChannel))
        throw Error(what + " failed: " + std::to_string(frame.size()) + " channels");
    ola::DmxBuffer buffer;
    buffer.Set(frame.data(), static_cast<unsigned>(frame.size()));
    // Empty when olad took the frame.
    std::string failure;
    call<const ola::client::Result&>(
        what,
        [&](auto* callback, std::string*) {
            // SendDMX cannot refuse here; the callback in the args carries olad's result.
            client_->SendDMX(universe, buffer, ola::client::SendDMXArgs(callback));
            return true;
        },
        [&](const ola::client::Result& result) { failure = result.Error(); });
    if (!failure.empty())
        throw Error(what + " failed: " + failure);
}

std::vector<std::uint8_t> OlaBus::dmx(unsigned universe)
{
    const std::string what = "reading the DMX of universe " + std::to_string(universe);
    std::vector<std::uint8_t> frame;
    std::string failure;
    call<const ola::client::Result&, const ola::client::DMXMetadata&, const ola::DmxBuffer&>(
        what,
        [&](auto* callback, std::string*) {
            client_->FetchDMX(universe, callback);
            return true;
        },
        [&](const ola::client::Result& result, const ola::client::DMXMetadata&, const ola::DmxBuffer& buffer) {
            failure = result.Error();
            // An empty buffer gives an empty frame, as when olad holds nothing for the universe.
            frame.assign(buffer.GetRaw(), buffer.GetRaw() + buffer.Size());
        });
    if (!failure.empty())
        throw Error(what + " failed: " + failure);
    return frame;
}

}  // namespace
}  // namespace rdm

namespace rdm {
namespace {

// noexcept, so every exception is caught and written to error, which must point to a string; a
// nullptr return marks the failure.
OlaBus* connectBus(std::int64_t timeoutMs, std::uint16_t port, std::string* error) noexcept
{
    try {
        // Allocated with new and returned bare; the pointer converts to either base.
        return new OlaBus(std::chrono::milliseconds(timeoutMs), port);
    } catch (const std::exception& failure) {
        *error = failure.what();
    } catch (...) {
        *error = "The OLA module failed to connect for an unknown reason";
    }
    return nullptr;
}

}  // namespace
}  // namespace rdm

// Returns the connection as a Bus. Both bases have virtual destructors, so deleting through either
// pointer runs ~OlaBus.
rdm::Bus* tessarund_ola_connect(std::int64_t timeoutMs, std::uint16_t port, std::string* error) noexcept
{
    return rdm::connectBus(timeoutMs, port, error);
}

rdm::DmxOutput* tessarund_ola_connect_dmx(std::int64_t timeoutMs, std::uint16_t port, std::string* error) noexcept
{
    // The same kind of object as the Bus entry point, returned through its DmxOutput base.
    return rdm::connectBus(timeoutMs, port, error);
}
