/*
 * Eight threads, each with its own logger, mix log lines with direct console writes, and the
 * captured output must still consist of whole lines, which therefore cannot depend on a lock held
 * per logger object.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console_output.h"
#include "logger.h"

TEST(LoggerThreads, EveryLineIsWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    testing::internal::CaptureStdout();
    {
        // The threads join when this vector leaves its scope, so all output is written before the
        // capture ends.
        std::vector<std::jthread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([t] {
                const logger log;
                const std::string message = "thread " + std::to_string(t) + " " + std::string(70, 'a' + t);
                for (int i = 0; i < kLines; ++i) {
                    if (i % 2 == 0) {
                        BW_LOG(log, message, logger::kDebug);
                    } else {
                        ConsoleOutput::write("direct " + std::to_string(t) + "\n");
                    }
                }
            });
        }
    }
    std::istringstream output(testing::internal::GetCapturedStdout());
    int lines = 0;
    for (std::string line; std::getline(output, line); ++lines) {
        if (line.starts_with("direct ")) {
            EXPECT_EQ(line.size(), 8u) << line;
            continue;
        }
        ASSERT_GE(line.size(), 19u + 79u);
        // The head takes 19 characters and "thread " takes 7, so the digit is at index 26. One
        // digit is enough for up to ten threads.
        const int t = line[19 + 7] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(line.substr(19, 79), "thread " + std::to_string(t) + " " + std::string(70, 'a' + t))
            << line;
        EXPECT_TRUE(line.ends_with("]")) << line;
    }
    EXPECT_EQ(lines, kThreads * kLines);
}
