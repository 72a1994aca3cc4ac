#pragma once

#include "support/child_process.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

// A private OLA daemon for a test: its own configuration folder with every
// plugin but the dummy one disabled, no web server, RPC on loopback, and the
// dummy device's port patched to a universe. Its RDM responders are OLA's own.
//
// The process first moves into a network namespace of its own with only
// loopback up. Nothing olad does can then leave the machine, and port 9010,
// the only one OLA's command line tools (ola_rdm_get, ola_dev_info, ...) can
// talk to, is free whatever runs on the host.

namespace tests {

inline constexpr std::uint16_t kOladPort = 9010;
inline constexpr unsigned kDummyUniverse = 3;

// The plugins olad 0.10 loads besides the dummy one, by configuration name.
// olad enables any plugin that has no configuration file, and several of them
// speak on the network.
inline const std::vector<std::string> kOtherPlugins = {
    "artnet",
    "e131",
    "espnet",
    "ftdidmx",
    "gpio",
    "karate",
    "kinet",
    "milinst",
    "opendmx",
    "openpixelcontrol",
    "osc",
    "pathport",
    "renard",
    "sandnet",
    "shownet",
    "spi",
    "stageprofi",
    "uartdmx",
    "usbdmx",
    "usbserial",
};

// One of each responder the dummy port offers, so the UIDs are known:
// 7a70:ffffff00 dummy, 01 dimmer, 02 moving light, 03 advanced dimmer,
// 04 sensor device, 05 network device.
inline constexpr const char* kDummyConfig = "enabled = true\n"
                                            "dummy_device_count = 1\n"
                                            "dimmer_count = 1\n"
                                            "dimmer_subdevice_count = 4\n"
                                            "moving_light_count = 1\n"
                                            "advanced_dimmer_count = 1\n"
                                            "sensor_device_count = 1\n"
                                            "network_device_count = 1\n"
                                            "ack_timer_count = 0\n";

// The dummy device's output port (plugin 1, device 1, port 0) patched to the
// universe, as olad keeps its patches.
inline const std::string kPortConfig = "1-1-O-0 = " + std::to_string(kDummyUniverse) + "\n";

inline std::string errnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Moves this process into a new network namespace with loopback up, once.
// A process that is not root gets a user namespace too, mapping only its
// own user, which is what lets it configure the new namespace's loopback.
// Returns an empty string, or what failed.
inline const std::string& enterPrivateNetwork()
{
    static const std::string problem = []() -> std::string {
        if (::geteuid() == 0) {
            if (::unshare(CLONE_NEWNET) != 0)
                return errnoText("unshare(CLONE_NEWNET)");
        } else {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
                return errnoText("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
            if (!writeFile("/proc/self/setgroups", "deny")
                || !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
                || !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                return "cannot write the user namespace's id maps";
        }
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &request) == 0
            && (request.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &request) == 0);
        const std::string failure = up ? std::string() : errnoText("bringing up loopback");
        if (s >= 0)
            ::close(s);
        return failure;
    }();
    return problem;
}

inline bool portAccepts(std::uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return accepted;
}

// Runs one of OLA's command line tools, given as a shell command, for at most
// ten seconds; the output holds standard output and standard error together.
// Call it only while a daemon runs on kOladPort: without one, OLA's tools try
// to start a daemon themselves.
inline CommandResult runTool(const std::string& command)
{
    return runCommand("timeout 10 " + command + " 2>&1");
}

// What ola_rdm_get prints for a PID of a device on the dummy universe.
inline std::string rdmGet(const std::string& uid, const std::string& pid)
{
    return runTool("ola_rdm_get --universe " + std::to_string(kDummyUniverse) + " --uid " + uid + " " + pid).output;
}

class OladTest : public ::testing::Test {
protected:
    // olad's RPC port. OLA's tools reach only kOladPort; on any other port
    // the fixture leaves them out.
    explicit OladTest(std::uint16_t port = kOladPort) : port_(port) { }

    void SetUp() override
    {
        const std::string& network = enterPrivateNetwork();
        ASSERT_EQ(network, "") << "cannot give the test daemon a private network";
        ASSERT_FALSE(portAccepts(port_)) << "a daemon from an earlier test still runs";
        ASSERT_NO_FATAL_FAILURE(writeConfig());
        ASSERT_NO_FATAL_FAILURE(startDaemon());
        if (port_ == kOladPort) {
            ASSERT_NO_FATAL_FAILURE(checkDummyDeviceAlone());
        }
    }

    void TearDown() override
    {
        stopDaemon();
        if (HasFailure())
            std::cout << "olad log:\n" << readFile(configDir_.path() / "olad.log") << '\n';
    }

    // Ends the daemon by its process id and waits for it; SIGKILL when it
    // has not gone within five seconds.
    void stopDaemon()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT);  // a test may have stopped it
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = 0;
    }

    pid_t daemonPid() const { return pid_; }
    std::uint16_t port() const { return port_; }

private:
    void writeConfig()
    {
        const std::filesystem::path& dir = configDir_.path();
        for (const std::string& plugin : kOtherPlugins)
            ASSERT_TRUE(writeFile(dir / ("ola-" + plugin + ".conf"), "enabled = false\n")) << plugin;
        ASSERT_TRUE(writeFile(dir / "ola-dummy.conf", kDummyConfig));
        ASSERT_TRUE(writeFile(dir / "ola-port.conf", kPortConfig));
        if (::geteuid() == 0) {
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNoGroup), 0) << errnoText(entry.path());
            ASSERT_EQ(::chown(dir.c_str(), kNobody, kNoGroup), 0) << errnoText(dir);
        }
    }

    void startDaemon()
    {
        const std::string log = (configDir_.path() / "olad.log").string();
        const std::string config = configDir_.path().string();
        const std::string port = std::to_string(port_);
        pid_ = ::fork();
        ASSERT_GE(pid_, 0) << errnoText("fork");
        if (pid_ == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
                ::_exit(126);
            // olad will not run as root.
            becomeUnprivileged();
            // Set after the change of user, which clears it: a test that
            // crashes takes its daemon with it.
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
                ::_exit(126);
            ::execlp("olad", "olad", "--config-dir", config.c_str(), "--no-http", "--no-register-with-dns-sd",
                "--rpc-port", port.c_str(), "--log-level", "3", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!portAccepts(port_)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                FAIL() << "olad ended at start with status " << status << ":\n"
                       << readFile(configDir_.path() / "olad.log");
            }
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "olad did not open its RPC port";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Plugins start after the RPC port opens, so the device list is polled
    // until the dummy device shows; nothing else may show at all.
    void checkDummyDeviceAlone()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        CommandResult devices;
        do {
            devices = runTool("ola_dev_info");
            if (devices.output.find("Dummy Device") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(devices.exitCode, 0) << devices.output;
        ASSERT_EQ(devices.output.rfind("Device 1: Dummy Device\n", 0), 0u) << devices.output;
        ASSERT_EQ(devices.output.find("Device ", 1), std::string::npos) << "more than the dummy device:\n"
                                                                        << devices.output;
    }

    std::uint16_t port_;
    TempDir configDir_;
    pid_t pid_ = 0;
};

}  // namespace tests
