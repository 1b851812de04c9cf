/*
 * Checks the bytes a Game sends and when it sends them, read back from the loopback capture of
 * GameFixture. Inputs and pings need a login and carry the connection key, which sentWithoutKey()
 * cuts out; equipment and chat go out without either. The ping countdown moves only through
 * update(), so the ping tests count frames instead of waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

InputCommand command(const char* direction, const char* movement, const char* action, const char* aim,
                     const char* tail) {
    return {direction, movement, action, aim, tail};
}

TEST(GameMessages, EachClientMessageHasItsExactBytes) {
    GameFixture fixture;
    fixture.login();
    Game& game = fixture.game;
    // The first four parts are joined without separators: 123, w, x and 045 give 123wx045, and the
    // tail follows after '_'.
    game.sendInput(command("123", "w", "x", "045", "1_2_3"));
    game.sendBuild(fixture.map->gridToWorld({4, 0, 7}), *bridge::decodeVoxel("10000000"), false);
    // The code is decoded and encoded again on the way, so the capitals of 1A00F000 arrive as
    // small letters.
    game.sendBuild(fixture.map->gridToWorld({4, 2, 7}), *bridge::decodeVoxel("1A00F000"), true);
    game.clientEquipSkill(1, 2, 3, 0, 4);
    game.sendChat("SGk=", true);
    game.sendChat("SGk=", false);
    EXPECT_THAT(fixture.sentWithoutKey(), ElementsAre("i123wx045_1_2_3", "b4_0_7_10000000_0",
                                                      "b4_2_7_1a00f000_1", "o12_3_0_4_", "jSGk=", "gSGk="));
    EXPECT_EQ(InputCommand{}.toText(), "xxxxxxxx_0.000000_0.000000_0.000000");
}

TEST(GameMessages, EqualInputsGoOutOnceUntilTheLastOneIsCleared) {
    GameFixture fixture;
    Game& game = fixture.game;
    // Refused before the login and not remembered either, or the same command below would count as
    // a repeat.
    game.sendInput(InputCommand{});
    EXPECT_THAT(fixture.capture.take(), IsEmpty());

    fixture.login();
    game.sendInput(InputCommand{});
    game.sendInput(InputCommand{});
    // Only the last input sent is compared, so the empty command goes out again after this one.
    game.sendInput(command("090", "r", "x", "xxx", "0.000000_0.000000_0.000000"));
    game.sendInput(InputCommand{});
    game.clearLastInput();
    game.sendInput(InputCommand{});
    EXPECT_THAT(fixture.sentWithoutKey(),
                ElementsAre("ixxxxxxxx_0.000000_0.000000_0.000000", "i090rxxxx_0.000000_0.000000_0.000000",
                            "ixxxxxxxx_0.000000_0.000000_0.000000", "ixxxxxxxx_0.000000_0.000000_0.000000"));
}

TEST(GameMessages, BuildEquipAndChatGoOutWithoutAKey) {
    GameFixture fixture;
    fixture.game.sendChat("SGk=", true);
    fixture.game.clientEquipSkill(0, 0, 0, 0, 0);
    EXPECT_THAT(fixture.capture.take(), ElementsAre("jSGk=", "o00_0_0_0_"));
}

TEST(GameMessages, LoginNeverLogsTheKey) {
    GameFixture fixture;
    EXPECT_FALSE(fixture.game.isLoggedIn());
    ::testing::internal::CaptureStdout();
    fixture.login();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fixture.game.isLoggedIn());
    EXPECT_THAT(output, HasSubstr("Login successful, userName: alice, connectionKey: ************"));
    EXPECT_THAT(output, Not(HasSubstr(GameFixture::kKey)));
}

// Frames of 16 ms: the first ping after 1000 ms, then one every 33 frames.
TEST(GameMessages, PingsArePacedByTheFramesOfAMatch) {
    GameFixture fixture;
    Game& game = fixture.game;
    // These 1600 ms before the login do not count, as the first ping still needs 64 frames
    // afterwards.
    for (int frame = 0; frame < 100; ++frame) {
        game.update(16);
    }
    EXPECT_THAT(fixture.capture.take(), IsEmpty());

    fixture.login();
    std::vector<int> pingFrames;
    // The third ping would fall on frame 97 + 33 = 130, one past the end of this loop at 129.
    for (int frame = 1; frame <= 63 + 33 * 2; ++frame) {
        game.update(16);
        if (!fixture.capture.take().empty()) {
            pingFrames.push_back(frame);
        }
    }
    // 1000 ms count down in 63 frames (to -8), the 64th sends; then 32 frames count 500 ms down.
    EXPECT_THAT(pingFrames, ElementsAre(64, 97));
}

TEST(GameMessages, APingCarriesTheClockAndTheChatAcknowledgementFollowsIt) {
    GameFixture fixture;
    fixture.login();
    Game& game = fixture.game;
    const auto before = Messages::Clock::now();
    game.update(1000);
    game.update(16);
    std::vector<std::string> sent = fixture.sentWithoutKey();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].front(), 'f');
    const auto sentAt = Messages().parseTime(sent[0].substr(1));
    EXPECT_GE(sentAt, before);
    EXPECT_LE(sentAt, Messages::Clock::now());

    // The first ping went alone because the view had no acknowledgement to give; from now on a k
    // message follows the ping.
    fixture.view.chatAcknowledgement = "0_5_2,4,/2_8_/";
    game.update(500);
    game.update(16);
    sent = fixture.sentWithoutKey();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].front(), 'f');
    EXPECT_EQ(sent[1], "k0_5_2,4,/2_8_/");
}

TEST(GameMessages, SkillQueriesAskTheView) {
    GameFixture fixture;
    // The recording view answers slot * 3 and 100 + index, so 6 and 101 show that the argument
    // arrives and that the two queries are not swapped.
    EXPECT_EQ(fixture.game.getSkillRange(2), 6);
    EXPECT_EQ(fixture.game.getSkillCooldown(1), 101);
}

}  // namespace
