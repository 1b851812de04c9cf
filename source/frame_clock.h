#pragma once

#include <chrono>
#include <cstdint>

// Turns the time between frames into whole milliseconds without losing the rest: what is
// left below a millisecond is carried and handed on once it is more than a whole one.
class FrameClock {
  public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now);
    // The milliseconds to step this frame by; `now` is the frame's time.
    int nextFrame(Clock::time_point now);

    std::int64_t getCarriedMicroseconds() const { return carriedMicroseconds; }

  private:
    Clock::time_point lastFrameTime{};
    // 64 bits: a long stall must not overflow the elapsed time.
    std::int64_t carriedMicroseconds = 0;
};
