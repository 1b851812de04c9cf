/*
 * Reads scenario texts with GameServerScenario::parse, which gives either the whole scenario or
 * nothing and an error text that names the line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_server_scenario.h"

namespace {

using ::testing::HasSubstr;
using Action = GameServerScenario::Step::Action;

TEST(GameServerScenario, ReadsEveryDirective) {
    std::string error;
    // Comment lines and blank lines are skipped, and the carriage return after K1 does not become
    // part of the key.
    const std::optional<GameServerScenario> scenario = GameServerScenario::parse(
        "# a match\n"
        "key K1\r\n"
        "\n"
        "clock-reply ABCDEFGH\n"
        "echo-pings off\n"
        "player alice 2\n"
        "echo-chat on\n"
        "at 100 send b0_0_0_00101000_0*l*\n"
        "every 50 send o1 2_3_4_5_\\n*\\0\\\\\\x41\n"
        "at 900 close\n"
        "on-clock-reply send y1*\n",
        error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_EQ(scenario->key, "K1");
    EXPECT_EQ(scenario->clockReply, "ABCDEFGH");
    EXPECT_FALSE(scenario->echoPings);
    EXPECT_EQ(scenario->player, "alice");
    EXPECT_EQ(scenario->team, 2);
    EXPECT_TRUE(scenario->echoChat);
    ASSERT_EQ(scenario->steps.size(), 3u);
    EXPECT_EQ(scenario->steps[0].at.count(), 100);
    EXPECT_EQ(scenario->steps[0].every.count(), 0);
    EXPECT_EQ(scenario->steps[0].datagram, "b0_0_0_00101000_0*l*");
    EXPECT_EQ(scenario->steps[1].every.count(), 50);
    // The length is given because the text holds a zero byte: 11 characters up to the last '_',
    // then line feed, '*', zero, backslash and A make 16.
    EXPECT_EQ(scenario->steps[1].datagram, std::string("o1 2_3_4_5_\n*\0\\A", 16));
    EXPECT_EQ(scenario->steps[2].action, Action::close);
    EXPECT_EQ(scenario->onClockReply, "y1*");
}

TEST(GameServerScenario, RefusesLinesThatDoNotRead) {
    // The first text has no key line, SHORT is refused as a clock reply where eight characters
    // pass, and echo-chat on needs a player line.
    for (const char* text : {"at 100 send l*\n", "key K\nclock-reply SHORT\n", "key K\nat -5 send l*\n",
                             "key K\nevery 0 send l*\n", "key K\nat 10 send bad\\q\n",
                             "key K\nat 10 shout l*\n", "key K\necho-pings maybe\n", "key K\nwhatever\n",
                             "key K\necho-chat on\n", "key K\nplayer alice\n", "key K\nplayer alice x\n"}) {
        std::string error;
        EXPECT_FALSE(GameServerScenario::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    GameServerScenario::parse("key K\n\nat x send l*\n", error);
    EXPECT_THAT(error, HasSubstr("line 3"));
}

}  // namespace
