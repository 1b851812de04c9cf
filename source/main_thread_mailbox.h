#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Work handed to the main thread: any thread posts a closure, the main thread
// runs everything posted so far at the top of its frame, in posting order.
class MainThreadMailbox {
  public:
    using Work = std::function<void()>;

    void post(Work work);
    // Main thread only, never from inside a closure. Runs the closures posted before
    // the call; closures they post wait for the next drain. When a closure throws,
    // the exception goes on to the caller and the closures behind it wait for the
    // next drain, still ahead of later posts.
    void drain();

  private:
    void keepForNextDrain(std::size_t firstNotRun);

    std::mutex lock;
    std::vector<Work> pending;
    // Kept between drains so that a steady stream of posts does not reallocate.
    std::vector<Work> running;
};
