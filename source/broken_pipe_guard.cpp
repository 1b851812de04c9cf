/*
 * Blocks SIGPIPE for one thread in the constructor and undoes that in the destructor, with the
 * saved mask linking the two.
 */
#include "broken_pipe_guard.h"

#include <pthread.h>

#include <ctime>

namespace {

sigset_t brokenPipeOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

}  // namespace

BrokenPipeGuard::BrokenPipeGuard() {
    const sigset_t brokenPipe = brokenPipeOnly();
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previousMask);
}

BrokenPipeGuard::~BrokenPipeGuard() {
    // A caller that held the signal back already keeps whatever is pending.
    if (sigismember(&previousMask, SIGPIPE) == 0) {
        const sigset_t brokenPipe = brokenPipeOnly();
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{};
            // Must run before the old mask returns, since unblocking would deliver the pending
            // signal. The zero timeout keeps it from waiting.
            sigtimedwait(&brokenPipe, nullptr, &noWait);
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}
