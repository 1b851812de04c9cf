#pragma once

#include <mutex>
#include <vector>

class WebRequestWatch;

// A stop signal that web endpoints carry and share. Once raised, every web call
// in flight on them returns its failure value at once, whether it is
// connecting, waiting or reading, and every later call fails before it
// connects. It cannot be lowered again.
class WebCancellation {
  public:
    void cancel();
    bool isCancelled() const;

  private:
    friend class WebRequestWatch;
    // Registers a request in flight; false when the cancellation is raised already.
    bool attach(WebRequestWatch& watch);
    void detach(WebRequestWatch& watch);

    mutable std::mutex lock;
    bool cancelled = false;
    std::vector<WebRequestWatch*> inFlight;
};
