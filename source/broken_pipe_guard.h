#pragma once

#include <signal.h>

// Holds SIGPIPE back on the calling thread while it lives. A write to a socket
// that was shut down under the TLS layer raises it, and by default the signal
// ends the process. One raised meanwhile is taken off the thread before the
// previous signal mask returns.
class BrokenPipeGuard {
  public:
    BrokenPipeGuard();
    ~BrokenPipeGuard();
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

  private:
    sigset_t previousMask;
};
