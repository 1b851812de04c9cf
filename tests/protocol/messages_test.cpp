/*
 * Checks how a Messages object cuts text into fields ended by '_', turns them into numbers, flags
 * and text, and writes such lists and clock times back. parse() is lenient about what a number
 * field holds but strict about the count of fields, while parseFields() also refuses values that
 * are not finite or out of range and reports which check failed. Several tests run a table of
 * texts and print the text with a failure.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const Messages messages;

TEST(MessagesTest, SplitKeepsEmptyFieldsAndDropsTheUnterminatedTail) {
    const struct {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a__b_", {"a", "", "b"}},    {"a_b", {"a"}}, {"ab", {}}, {"", {}}, {"_", {""}},
        {"x_y_z_w", {"x", "y", "z"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messages.split(c.text), c.fields) << c.text;
    }
}

TEST(MessagesTest, ParseAcceptsOnlyTheExactFieldCountAndLeavesOutputsOnAMismatch) {
    const struct {
        const char* text;
        bool parsed;
        int first;
        int second;
    } cases[] = {
        {"7_x_", true, 7, 0}, {"7_", false, -5, -6},    {"7_8_9_", false, -5, -6}, {"7_8", false, -5, -6},
        {"__", true, 0, 0},   {" -3_+4_", true, -3, 4}, {"12ab_9_", true, 12, 9},  {"", false, -5, -6},
    };
    // The odd start values show whether an output was written: a wrong count leaves -5 and -6,
    // while an empty field is read as 0 and 12ab as 12.
    for (const auto& c : cases) {
        int first = -5;
        int second = -6;
        EXPECT_EQ(messages.parse(c.text, first, second), c.parsed) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(MessagesTest, ParseConvertsEachKindOfField) {
    int number = 0;
    float decimal = 0;
    bool flag = true;
    std::string text;
    std::string_view view;
    // True with a capital does not count as true, and flag starts as true so that the change
    // shows.
    ASSERT_TRUE(messages.parse("-12_2.5e1_True_na me_rest_", number, decimal, flag, text, view));
    EXPECT_EQ(number, -12);
    EXPECT_FLOAT_EQ(decimal, 25.0f);
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "na me");
    EXPECT_EQ(view, "rest");
    ASSERT_TRUE(messages.parse("true_", flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(messages.parse("abc_", decimal));
    EXPECT_EQ(decimal, 0.0f);
}

// Short decimals take a quicker road than long ones or exponents; both must
// give the correctly rounded float, bit for bit, the sign of zero included.
TEST(MessagesTest, FloatFieldsReadAsTheCorrectlyRoundedValue) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it must read as 16777216.
    std::vector<std::string> texts = {"0.1",       "-0",      "-0.0",         "0.3", "1234567", "16777217",
                                      "9999999.5", "1.",      ".5",           "-.5", "1e3",     "1.5e",
                                      "2.5E-3",    "0000001", "3.4028235e38", "-"};
    // The fixed seed gives the same 20000 texts in every run.
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 9);
        // With 4 digits, a point of 2 gives a text like 12.34, while 0 or 4 writes no point.
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            text += d == point && d > 0 ? "." : "";
            text += static_cast<char>('0' + random() % 10);
        }
        const char* tails[] = {"", "", "", "x", "e2", "E-1", ".", "5"};
        text += tails[random() % 8];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float expected = 0.0f;
        // from_chars leaves expected at 0 when the text holds no number, as for a lone minus, and
        // parse() must give 0 there too.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        float value = 7.0f;
        ASSERT_TRUE(messages.parse(text + "_", value)) << text;
        // Compared as bits because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(expected)) << text;
    }
}

TEST(MessagesTest, RefusedListsLeaveEveryOutputUnchanged) {
    using Status = Messages::FieldListStatus;
    const struct {
        const char* text;
        Status status;
    } cases[] = {
        {"1_nan_", Status::refusedValue},
        {"1_inf_", Status::refusedValue},
        {"1_-infinity_", Status::refusedValue},
        {"1_1e39_", Status::refusedValue},
        {"99999999999_1_", Status::refusedValue},
        // A wrong field count is reported before any value is looked at.
        {"1_", Status::wrongFieldCount},
        {"nan_1_2_", Status::wrongFieldCount},
        {"nan_1", Status::wrongFieldCount},
        {"1_2_3_", Status::wrongFieldCount},
        {"99999999999_", Status::wrongFieldCount},
    };
    // In 1_nan_ the first field is good, yet number must still be 4 after the refusal.
    for (const auto& c : cases) {
        int number = 4;
        float decimal = 5.0f;
        EXPECT_EQ(messages.parseFields(c.text, number, decimal), c.status) << c.text;
        EXPECT_EQ(number, 4) << c.text;
        EXPECT_EQ(decimal, 5.0f) << c.text;
    }
}

TEST(MessagesTest, BuildFollowsEveryValueWithASeparator) {
    // The separator after the last value matters, since parse() does not count a field without
    // one.
    EXPECT_EQ(messages.build(1, -2, 3, 0), "1_-2_3_0_");
    EXPECT_EQ(messages.build(3, 0, 15, 2), "3_0_15_2_");
    EXPECT_EQ(messages.build(std::string("a"), 2.5f, true, "b"), "a_2.5_true_b_");
    EXPECT_EQ(messages.build(), "");
}

TEST(MessagesTest, TimeTextRoundTripsAndUnreadableTimesAreTheEpoch) {
    // The text is a count of nanoseconds since the clock's epoch, so 42 reads as 42 ns;
    // 99999999999999999999 does not fit in 64 bits.
    const auto now = Messages::Clock::now();
    EXPECT_EQ(messages.parseTime(messages.timeToString(now)), now);
    EXPECT_EQ(messages.parseTime("abc"), Messages::Clock::time_point{});
    EXPECT_EQ(messages.parseTime("99999999999999999999"), Messages::Clock::time_point{});
    EXPECT_EQ(messages.parseTime(" 42xyz").time_since_epoch(), std::chrono::nanoseconds(42));
}

}  // namespace
