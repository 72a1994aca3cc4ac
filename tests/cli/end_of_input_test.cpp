#include "cli/end_of_input.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <string>

namespace {

// Each case runs in a child, whose signals and input the test may spend.
TEST(EndOfInput, endsAtTheInputsEndOrAnEndingSignal)
{
    struct Case {
        const char* name;
        const char* input;  // written before the writing end is closed; nullptr: left open
        int signal;         // raised while blocked before the wait; 0: none
        std::string ended;  // what the wait returned, then whether SIGINT's handler is back as it was
    };
    const Case cases[] = {
        {"input closed", "", 0, "0 default"},
        {"lines, then closed", "next\nnext\n", 0, "0 default"},
        {"SIGINT", nullptr, SIGINT, std::to_string(SIGINT) + " default"},
        {"SIGTERM", nullptr, SIGTERM, std::to_string(SIGTERM) + " default"},
        {"SIGHUP", nullptr, SIGHUP, std::to_string(SIGHUP) + " default"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string got = tests::runInChild([] {}, [&] {
            int ends[2];
            if (::pipe(ends) != 0)
                return std::string("pipe");
            if (row.input) {
                const std::string text = row.input;
                if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                    return std::string("write");
                ::close(ends[1]);
            }
            if (row.signal) {
                sigset_t blocked;
                ::sigemptyset(&blocked);
                ::sigaddset(&blocked, row.signal);
                ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
                ::raise(row.signal);
            }
            const int ended = cli::waitForEndOfInput(ends[0]);
            struct sigaction now {};
            ::sigaction(SIGINT, nullptr, &now);
            return std::to_string(ended) + (now.sa_handler == SIG_DFL ? " default" : " changed");
        });
        EXPECT_EQ(got, row.ended);
    }
}

}  // namespace
