/*
 * Waits on both the input descriptor and a non-blocking self-pipe with poll, while onSignal writes
 * the caught signal's number into the pipe's write end; a byte there, or the input's end, stops
 * the loop. signalPipe is the only state shared with the handler, set before the handlers go in
 * and reset to -1 after they are put back.
 */
#include "cli/end_of_input.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace cli {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// The write end of the pipe a signal is told through, while waiting.
volatile sig_atomic_t signalPipe = -1;

// Only async-signal-safe calls; errno is saved and put back so the interrupted code never sees
// write's errno.
void onSignal(int number)
{
    const int saved = errno;
    // SIGINT, SIGTERM and SIGHUP all fit in one byte, so the reader gets the number back
    // unchanged.
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalPipe >= 0)
        [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = saved;
}

}  // namespace

int waitForEndOfInput(int input)
{
    int pipeEnds[2];
    // Without a pipe there is nothing to wait on: it returns 0 at once, as for the end of input.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return 0;
    signalPipe = pipeEnds[1];
    std::array<struct sigaction, kEndingSignals.size()> before{};
    struct sigaction handler {};
    handler.sa_handler = onSignal;
    ::sigemptyset(&handler.sa_mask);
    sigset_t endingSet;
    ::sigemptyset(&endingSet);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &handler, &before[i]);
        ::sigaddset(&endingSet, kEndingSignals[i]);
    }
    // A signal held back before the wait (blocked, and so pending) ends it too.
    sigset_t mask;
    ::pthread_sigmask(SIG_UNBLOCK, &endingSet, &mask);

    int ending = 0;
    pollfd watched[] = {{input, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}};
    for (bool done = false; !done;) {
        // A signal during poll gives EINTR: the loop polls again and then finds its byte in the
        // pipe. Any other error ends the wait with 0.
        if (::poll(watched, 2, -1) < 0) {
            done = errno != EINTR;
            continue;
        }
        // The pipe is checked first, so a signal wins when input is ready too.
        if (watched[1].revents & POLLIN) {
            unsigned char byte = 0;
            if (::read(pipeEnds[0], &byte, 1) == 1)
                ending = byte;
            done = true;
        } else if (watched[0].revents) {
            char dropped[4096];
            const ssize_t got = ::read(input, dropped, sizeof dropped);
            // EAGAIN from a non-blocking input keeps waiting; 0 bytes is the end.
            done = got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
        }
    }

    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &before[i], nullptr);
    signalPipe = -1;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return ending;
}

}  // namespace cli
