/*
 * Checks the exact text a logger writes to stdout: time and level, message, then function, file
 * name and line number in brackets. logLine captures the output of one call and masks the clock,
 * so that the tests can compare whole lines. The padding and number helpers of the logger are also
 * checked directly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "logger.h"

namespace {

// The line with its time of day replaced by "HH:MM:SS", after checking its form.
std::string logLine(std::string_view message, std::string_view function, std::string_view file, int line,
                    std::string_view level) {
    testing::internal::CaptureStdout();
    logger().log(message, function, file, line, level);
    std::string text = testing::internal::GetCapturedStdout();
    const std::size_t open = text.find('[');
    // A 'd' matches one digit and any other character matches itself. The mask put in below has
    // the same ten characters, so the columns behind it stay in place.
    const std::string_view pattern = "[dd:dd:dd:";
    bool isTime = open != std::string::npos && text.size() >= open + pattern.size();
    for (std::size_t i = 0; isTime && i < pattern.size(); ++i) {
        const char c = text[open + i];
        isTime = pattern[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == pattern[i];
    }
    EXPECT_TRUE(isTime) << text;
    if (isTime) {
        text.replace(open, pattern.size(), "[HH:MM:SS:");
    }
    return text;
}

}  // namespace

TEST(Logger, LineLayoutPerLevel) {
    const std::string message = "loaded layer <00.rg>";
    const std::string messageColumn = message + std::string(60 - message.size(), ' ');
    const struct {
        std::string_view level;
        std::string head;
    } cases[] = {
        {logger::kDebug, "  [HH:MM:SS:DEBUG] "},
        {logger::kNotice, " [HH:MM:SS:NOTICE] "},
        {logger::kWarning, "[HH:MM:SS:WARNING] "},
        {logger::kError, "  [HH:MM:SS:ERROR] "},
    };
    // Each head fills 19 characters, so DEBUG gets two leading spaces and WARNING none. The
    // function is right-aligned in 18 characters, and 1753 exceeds the minimum of three digits and
    // stays whole.
    for (const auto& c : cases) {
        EXPECT_EQ(logLine(message, "loadMapFromFile", "C:\\src\\brackwater\\bridge.cpp", 1753, c.level),
                  c.head + messageColumn + " [   loadMapFromFile:bridge.cpp:1753]\n")
            << c.level;
    }
}

TEST(Logger, LongTextsPushTheRestRightAndShortLinesArePadded) {
    const std::string longMessage(75, 'm');
    const std::string longFunction(20, 'f');
    // 75 and 20 characters exceed the columns of 60 and 18, and nothing is cut.
    EXPECT_EQ(logLine(longMessage, longFunction, "/home/dev/bridge.cpp", 17, logger::kError),
              "  [HH:MM:SS:ERROR] " + longMessage + " [" + longFunction + ":bridge.cpp:017]\n");
    EXPECT_EQ(
        logLine("", "f", "plain.cpp", 5, logger::kDebug),
        "  [HH:MM:SS:DEBUG] " + std::string(60, ' ') + " [" + std::string(17, ' ') + "f:plain.cpp:005]\n");
}

TEST(Logger, ControlCharactersAreEscaped) {
    // Escaping comes before padding: the escaped text has 13 characters and gets 47 spaces.
    EXPECT_EQ(logLine("a\nb\r\tc\x1b", "f", "x.cpp", 1, logger::kNotice),
              " [HH:MM:SS:NOTICE] " + logger::padRight("a\\nb\\r\\tc\\x1b", 60) + " [" +
                  std::string(17, ' ') + "f:x.cpp:001]\n");
}

TEST(Logger, MacroPassesTheCallersFunctionAndFile) {
    testing::internal::CaptureStdout();
    // The expected line number is counted back two lines from where it is built, so a line added
    // or removed between here and there breaks the test. TestBody is the method that TEST
    // generates around this code.
    BW_LOG(logger(), "hello", logger::kNotice);
    const std::string text = testing::internal::GetCapturedStdout();
    const std::string source = ":logger_test.cpp:" + logger::zeroPad(__LINE__ - 2, 3) + "]\n";
    EXPECT_TRUE(text.ends_with(" [" + logger::padLeft("TestBody", 18) + source)) << text;
}

TEST(Logger, PaddingHelpers) {
    const struct {
        int value;
        int width;
        const char* text;
    } zeroPads[] = {{5, 2, "05"}, {123, 2, "123"}, {0, 8, "00000000"}, {-5, 3, "0-5"}, {7, 0, "7"}};
    // Zeros go in front of the whole text, sign included, so -5 at width 3 becomes "0-5".
    for (const auto& c : zeroPads) {
        EXPECT_EQ(logger::zeroPad(c.value, c.width), c.text);
    }
    EXPECT_EQ(logger::padLeft("ab", 5), "   ab");
    EXPECT_EQ(logger::padRight("ab", 5), "ab   ");
    EXPECT_EQ(logger::padLeft("abcdef", 3), "abcdef");
    EXPECT_EQ(logger::padRight("abcdef", -1), "abcdef");
}

TEST(Logger, ToIntReadsTheLeadingNumber) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -17abc", -17},
                 {"+8", 8},
                 {"07.rg", 7},
                 {"x1", 0},
                 {"", 0},
                 {"+-5", 0},
                 // Beyond the range: the nearest limit.
                 {"99999999999", 2147483647},
                 {" -99999999999x", -2147483647 - 1},
                 {"+2147483648", 2147483647},
                 {"2147483647", 2147483647}};
    // At most one sign is accepted and reading stops at the first non-digit; without a digit, as
    // in "+-5", the result is 0.
    for (const auto& c : cases) {
        EXPECT_EQ(logger::toInt(c.text), c.value) << c.text;
    }
    EXPECT_EQ(logger::toString(-305), "-305");
}
