/*
 * Feeds a clock made-up time points and checks the whole milliseconds it reports for each frame
 * and the microseconds it carries over.
 */
#include "frame_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

struct Frame {
    FrameClock::Clock::duration length;
    int milliseconds;
    std::int64_t carry;
};

void expectFrames(const std::vector<Frame>& frames) {
    FrameClock clock;
    FrameClock::Clock::time_point now{};
    clock.start(now);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        now += frames[i].length;
        EXPECT_EQ(clock.nextFrame(now), frames[i].milliseconds) << "frame " << i;
        EXPECT_EQ(clock.getCarriedMicroseconds(), frames[i].carry) << "frame " << i;
    }
}

// 999 + 999 = 1998 hands on 1 ms and keeps 998, while a carry of exactly 1000 stays until the next
// microsecond.
TEST(FrameClockTest, CarryIsHandedOnOnlyOnceItExceedsAMillisecond) {
    expectFrames({{microseconds(999), 0, 999}, {microseconds(999), 1, 998}, {microseconds(999), 1, 997}});
    expectFrames({{microseconds(500), 0, 500}, {microseconds(500), 0, 1000}, {microseconds(1), 1, 1}});
}

TEST(FrameClockTest, LongFramesArriveWholeWithoutOverflow) {
    expectFrames({{seconds(5), 5000, 0}, {microseconds(16'700), 16, 700}});
    // Forty minutes are 2,400,000,000 microseconds, more than a signed 32-bit integer holds. The
    // carry of 300 + 800 adds one more millisecond and leaves 100.
    expectFrames({{microseconds(300), 0, 300}, {minutes(40) + microseconds(800), 2'400'001, 100}});
}

}  // namespace
