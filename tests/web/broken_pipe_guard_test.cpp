#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "broken_pipe_guard.h"

namespace {

// Writes to a socket whose other end is gone, with SIGPIPE at its default (ending the process), as
// in a client that runs no server of its own.
void writeToAClosedPeer(bool guarded) {
    signal(SIGPIPE, SIG_DFL);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        _exit(2);
    }
    close(ends[1]);
    {
        const auto guard = guarded ? std::make_unique<BrokenPipeGuard>() : nullptr;
        if (write(ends[0], "x", 1) != -1) {
            _exit(3);
        }
    }
    // The signal raised under the guard must not arrive once the mask is back.
    _exit(0);
}

TEST(BrokenPipeGuardDeathTest, AWriteToAClosedPeerFailsInsteadOfEndingTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(writeToAClosedPeer(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(writeToAClosedPeer(false), ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
