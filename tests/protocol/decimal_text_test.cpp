/*
 * Pins how number readers treat the front of a text: leading blanks and a sign are taken, reading
 * stops at the first character that doesn't fit, and the outcome comes back as a Reading. The
 * output variable is loaded with a marker before a table row is read. A refused row expects that
 * marker back, so a reader that writes on failure is caught.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Reading = DecimalText::Reading;

// "0x10" is the number 0 with reading stopped at the x, as hexadecimal is not recognised. "+-5" is
// no number because one sign at most is taken.
TEST(DecimalTextTest, ReadsLeadingIntegers) {
    const struct {
        const char* text;
        Reading reading;
        int value;
    } cases[] = {
        {"42", Reading::number, 42},
        {" \t-7x", Reading::number, -7},
        {"+5", Reading::number, 5},
        {"+-5", Reading::noNumber, 99},
        {"", Reading::noNumber, 99},
        {"x1", Reading::noNumber, 99},
        {"-", Reading::noNumber, 99},
        {"2147483647", Reading::number, 2147483647},
        {"2147483648", Reading::outOfRange, 99},
        {"-2147483649", Reading::outOfRange, 99},
        {"0x10", Reading::number, 0},
    };
    for (const auto& c : cases) {
        int value = 99;
        EXPECT_EQ(DecimalText::readInt(c.text, value), c.reading) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The strict reader tolerates the field separator after the digits but not in front of them.
    int value = 0;
    EXPECT_TRUE(DecimalText::readStrictInt("12_", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(DecimalText::readStrictInt("_12", value));
}

TEST(DecimalTextTest, Reads64BitCounts) {
    std::int64_t value = 0;
    EXPECT_EQ(DecimalText::readInt64("9223372036854775807", value), Reading::number);
    EXPECT_EQ(value, INT64_MAX);
    EXPECT_EQ(DecimalText::readInt64("9223372036854775808", value), Reading::outOfRange);
    EXPECT_EQ(value, INT64_MAX);
}

// 1e39 is above the largest float, about 3.4e38, so it counts as out of range like nan and inf.
// "e5" has no digits before its exponent and is no number at all.
TEST(DecimalTextTest, ReadsFiniteFloatsOnly) {
    const struct {
        const char* text;
        Reading reading;
        float value;
    } cases[] = {
        {"2.5", Reading::number, 2.5f},
        {" -1e2z", Reading::number, -100.0f},
        {".5", Reading::number, 0.5f},
        {"+3", Reading::number, 3.0f},
        {"nan", Reading::outOfRange, 7.0f},
        {"inf", Reading::outOfRange, 7.0f},
        {"-INFINITY", Reading::outOfRange, 7.0f},
        {"1e39", Reading::outOfRange, 7.0f},
        {"e5", Reading::noNumber, 7.0f},
        {"", Reading::noNumber, 7.0f},
    };
    for (const auto& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(DecimalText::readFloat(c.text, value), c.reading) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
