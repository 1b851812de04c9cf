/*
 * Checks the calculations behind the interface's layout: scaled sizes and font indices, text
 * placement in a box, and the match clock's text. These tests draw nothing and need no engine.
 * Expected values are written out as tables or literals, and times are passed to the clock, so
 * nothing waits.
 */
#include "interface_sizing.h"

#include <gtest/gtest.h>

#include <vector>

#include "match_clock.h"
#include "text_align.h"

namespace {

struct SizingCase {
    float scale;
    float scaledEight;
    int boldFifteen;
    int regularEighty;
    int regularOne;
};

TEST(InterfaceSizingTest, SizesAndFontIndicesFollowTheScale) {
    // Fonts use the whole part of the scale only.
    const std::vector<SizingCase> cases = {
        {1.0f, 8.0f, 87, 71, 1},
        {1.5f, 12.0f, 87, 71, 1},
        {2.0f, 16.0f, 102, 71, 2},
        {0.9f, 7.2f, 72, 0, 0},
    };
    for (const SizingCase& c : cases) {
        InterfaceSizing sizing;
        sizing.setScale(c.scale);
        EXPECT_FLOAT_EQ(sizing.scaled(8), c.scaledEight) << c.scale;
        EXPECT_EQ(sizing.getFontIndex(15, true), c.boldFifteen) << c.scale;
        EXPECT_EQ(sizing.getFontIndex(80, false), c.regularEighty) << c.scale;
        EXPECT_EQ(sizing.getFontIndex(1, false), c.regularOne) << c.scale;
    }
}

TEST(InterfaceSizingTest, CachedEntriesAreRemadeWhenTheScaleChanges) {
    InterfaceSizing sizing;
    sizing.setScale(1.5f);
    EXPECT_FLOAT_EQ(sizing.scaled(8), 12.0f);
    EXPECT_EQ(sizing.getFontIndex(15, true), 87);
    sizing.setScale(2.0f);
    // The flag is read on both sides of scaled(8): set after the new scale, and cleared once the
    // size has been remade.
    EXPECT_TRUE(sizing.scaleChanged());
    EXPECT_FLOAT_EQ(sizing.scaled(8), 16.0f);
    EXPECT_FALSE(sizing.scaleChanged());
    EXPECT_EQ(sizing.getFontIndex(15, true), 102);
    // Far past the atlas: the largest font of each face.
    EXPECT_EQ(sizing.getFontIndex(500, true), 143);
}

TEST(InterfaceSizingTest, LabelFontSizeIsJustUnderHalfTheBoxHeight) {
    // Half of 60 is 30 and half of 32 is 16, so both results stay just below; an empty box gives
    // 0.
    EXPECT_EQ(InterfaceSizing::fontSizeFor(60), 28);
    EXPECT_EQ(InterfaceSizing::fontSizeFor(32), 15);
    EXPECT_EQ(InterfaceSizing::fontSizeFor(0), 0);
}

TEST(TextAlignTest, EachAlignmentPlacesTheTextAgainstItsEdgesWithThePadding) {
    struct Case {
        int align;
        ImVec2 expected;
    };
    // A 20 x 10 text in a box at (100, 200) of 60 x 40, padding 6.
    const std::vector<Case> cases = {
        {0, {120, 206}}, {1, {106, 215}}, {2, {120, 224}}, {3, {134, 215}}, {4, {106, 206}},
        {5, {134, 206}}, {6, {106, 224}}, {7, {134, 224}}, {8, {120, 215}}, {9, {120, 215}},
    };
    for (const Case& c : cases) {
        const ImVec2 at = alignedTextPosition(c.align, {100, 200}, {60, 40}, {20, 10}, 6.0f);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.align;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.align;
    }
}

TEST(MatchClockTest, CountsOnFromTheLastReport) {
    using std::chrono::seconds;
    const MatchClock::TimePoint start = std::chrono::steady_clock::now();
    MatchClock clock;
    EXPECT_EQ(clock.text(start), "00:00");
    clock.setGameTime(65000, start);
    // 65000 ms is 65 seconds; ten minutes later it is 665 seconds, or 11:05. Minutes go past 99
    // without turning into hours.
    EXPECT_EQ(clock.text(start), "01:05");
    EXPECT_EQ(clock.text(start + seconds(600)), "11:05");
    clock.setGameTime(6000 * 1000, start);
    EXPECT_EQ(clock.text(start), "100:00");
    // A report of a time before the match began.
    clock.setGameTime(-5000, start);
    // -5 + 2 is still -3 seconds, which shows as zero and not as a negative time.
    EXPECT_EQ(clock.text(start + seconds(2)), "00:00");
    clock.setGameTime(65000, start);
    clock.reset();
    EXPECT_EQ(clock.text(start + seconds(10)), "00:00");
}

}  // namespace
