// The staged program as a player starts it, headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "staged_program.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(StagedClientTest, HeadlessFramesEndWithExitZeroAndNothingMissing) {
    const StagedProgramRun run = runStagedClient({"--headless", "--frames", "120"}, {}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("cannot read")));
    EXPECT_THAT(run.output, Not(HasSubstr("missing")));
    // 120 headless frames are quick; the end (web thread, engine) must not add more than seconds.
    EXPECT_LT(run.ended - run.started, std::chrono::seconds(10));
}

}  // namespace
