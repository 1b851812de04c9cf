/*
 * Splits each frame's elapsed time into milliseconds to hand out and microseconds to carry; start
 * must run first so that the first frame has a base.
 */
#include "frame_clock.h"

#include <limits>

void FrameClock::start(Clock::time_point now) {
    lastFrameTime = now;
    carriedMicroseconds = 0;
}

int FrameClock::nextFrame(Clock::time_point now) {
    const std::int64_t elapsedMicroseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastFrameTime).count() / 1000;
    std::int64_t milliseconds = elapsedMicroseconds / 1000;
    // Two frames of 16700 microseconds give 16, then 17 with 400 carried.
    carriedMicroseconds += elapsedMicroseconds % 1000;
    // Exactly one millisecond of carry waits for the next frame.
    if (carriedMicroseconds > 1000) {
        milliseconds += carriedMicroseconds / 1000;
        carriedMicroseconds %= 1000;
    }
    lastFrameTime = now;
    constexpr std::int64_t kLongest = std::numeric_limits<int>::max();
    return static_cast<int>(milliseconds < kLongest ? milliseconds : kLongest);
}
