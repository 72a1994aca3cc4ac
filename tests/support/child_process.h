#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

// Running a piece of a test in a forked child, so that the child can give up
// root or lower its limits without touching the test process.

namespace tests {

// A child still running after this long is ended by SIGALRM: a hang fails
// its test instead of stopping the suite.
constexpr unsigned kChildTimeLimitSeconds = 20;

// Runs prepare, then action, in a child process; returns the text the action
// returned. A child that does not finish cleanly (a crash, a signal, the time
// limit) fails the test.
inline std::string runInChild(const std::function<void()>& prepare, const std::function<std::string()>& action)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(kChildTimeLimitSeconds);
        ::close(channel[0]);
        prepare();
        const std::string result = action();
        const bool sent = ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with status " << status;
    return result;
}

// The unprivileged account and its group.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Root may write any file, so a child drops to the unprivileged account to
// meet the permission checks a user meets. A process that is not root stays
// as it is.
inline void becomeUnprivileged()
{
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
        ::_exit(2);
}

// Writes beyond the limit then fail with EFBIG instead of raising SIGXFSZ.
inline void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ::_exit(3);
}

}  // namespace tests
