/*
 * Feeds whole server datagrams to a Game built by GameFixture and checks what comes out: the lines
 * written by the recording view, the entities and markers the game then holds, and the datagrams
 * it sends back. A datagram is a run of messages, a letter and its fields closed by '*', applied
 * from left to right. Two parameter tables cover messages that only call the view and messages
 * that raise an error; the tests after them follow state across several datagrams.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "character_client.h"
#include "game_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A valid state of each kind, in the server's layouts.
constexpr const char* kAliceState =
    "xalice_1_1_.10_0_20_90_-1_0_0_0_false_x_x_animeKnight_1_100/100/100/100/100/100/50/50/_*";
// Of the two numbers after the name, the second picks the class of a new entity: 1 is a character,
// 3 a tower and 2 a projectile. The '.' ends this header and starts the state.
constexpr const char* kTowerState = "xtowerB1_2_3_.50_30_50_false_none_1_0/0/500/500/_*";
constexpr const char* kShotState =
    "xshot1_1_2_.0_5_0_0_0.1_false_false_false_90_0_2000_particlesRed_1_0_false_1_*";

struct DispatchCase {
    const char* datagram;
    std::vector<std::string> calls;
};

class GameDispatchTest : public ::testing::TestWithParam<DispatchCase> {
  protected:
    GameFixture fixture;
};

TEST_P(GameDispatchTest, CallsTheView) {
    // Without the login the y42 case would record nothing.
    fixture.login();
    fixture.game.serverInput(GetParam().datagram);
    EXPECT_EQ(fixture.view.calls, GetParam().calls);
}

// In h3_1_3_2_7_ the key 3 comes twice and the later value 2 stays, while the unpaired 7 is
// dropped. Chat records end in '.' and score rows in '/'; one with too few fields, such as
// bob_2_x_, is skipped and its neighbours still count. For e only the exact text 1 means the own
// team, so e11 gives the enemy. In o12_3_0_4_ slot and colour are the first two digits, with no
// separator between them.
INSTANTIATE_TEST_SUITE_P(
    Letters, GameDispatchTest,
    ::testing::Values(DispatchCase{"l*", {"loading done"}}, DispatchCase{"c5_*", {"cooldowns [5]"}},
                      DispatchCase{"c*", {"cooldowns []"}},
                      DispatchCase{"c10_-2_ 7_*", {"cooldowns [10,-2,7]"}},
                      DispatchCase{"h3_1_3_2_7_*", {"charges {3:2}"}},
                      DispatchCase{"g1_2_bob_SGk=_0_1_.2_1_eve_eA==_1_9_.*",
                                   {"chat 1 2 bob SGk= 0 1", "chat 2 1 eve eA== 1 9"}},
                      DispatchCase{"g1_2_bob_SGk=_0_.3_1_eve_eA==_1_4_.*", {"chat 3 1 eve eA== 1 4"}},
                      DispatchCase{"s10_20_/alice_1_3_0_30_/bob_2_x_/eve_2_0_1_5_/*",
                                   {"scores <10> <20>", "scoreboard alice/1/3/0/30 eve/2/0/1/5"}},
                      DispatchCase{"s10_/*", {"scores <> <>", "scoreboard"}},
                      DispatchCase{"e1*e0*e11*", {"targets own", "targets enemy", "targets enemy"}},
                      DispatchCase{"o12_3_0_4_\n05_15_2_0_\n*", {"equip 1 2 3 0 4", "equip 0 5 15 2 0"}},
                      // Slot 3, amount 16 and three fields are out of range or malformed: ignored.
                      DispatchCase{"o32_3_0_4_\n10_16_0_0_\n12_3_0_\n*", {}},
                      DispatchCase{"y42*", {"time 42"}}, DispatchCase{"m1*", {"end 1 <>"}},
                      DispatchCase{"m2nexusB*", {"end 2 <nexusB>"}},
                      DispatchCase{"l*q unknown*Z*", {"loading done"}},
                      // An empty element ends the list: the rest is not read.
                      DispatchCase{"l**l*", {"loading done"}}, DispatchCase{"f*", {}}));

struct FailureCase {
    const char* datagram;
    std::vector<std::string> calls;
    const char* lastMessage;
};

class GameDispatchFailureTest : public ::testing::TestWithParam<FailureCase> {
  protected:
    GameFixture fixture;
};

TEST_P(GameDispatchFailureTest, KeepsWhatWasAppliedAndLogsTheLastMessage) {
    fixture.login();
    ::testing::internal::CaptureStdout();
    fixture.game.serverInput(GetParam().datagram);
    // The capture ends before the first expectation, so that a failure report is printed and not
    // swallowed.
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fixture.view.calls, GetParam().calls);
    EXPECT_THAT(output, HasSubstr("EXCEPTION: "));
    // The brackets make the match exact at both ends: <l> would not be found in <l*e1>.
    EXPECT_THAT(output, HasSubstr(std::string("<") + GetParam().lastMessage + ">"));
    EXPECT_THAT(output, HasSubstr(" serverInput:game.cpp:"));
    EXPECT_THAT(output, HasSubstr("DEBUG]"));
}

// Messages before the faulty one keep their effect and those behind it are not run: l*c5_x_*l*
// records a single loading done. In l*e1 the tail has no '*', so the log still names l. The score
// case does the same inside one message: the totals reach the view before the unfinished row
// raises the error.
INSTANTIATE_TEST_SUITE_P(
    Failures, GameDispatchFailureTest,
    ::testing::Values(FailureCase{"l*c5_x_*l*", {"loading done"}, "c5_x_"},
                      FailureCase{"l*e1", {"loading done"}, "l"}, FailureCase{"c5*", {}, "c5"},
                      FailureCase{"h1_99999999999_*", {}, "h1_99999999999_"}, FailureCase{"m*", {}, "m"},
                      FailureCase{"mx*", {}, "mx"}, FailureCase{"yabc*", {}, "yabc"},
                      FailureCase{"ox1_1_1_1_\n*", {}, "ox1_1_1_1_\\n"},
                      FailureCase{"g1_2_bob_SGk=_0_1_*", {}, "g1_2_bob_SGk=_0_1_"},
                      FailureCase{"s1_2_/alice_1_3_0_30_*", {"scores <1> <2>"}, "s1_2_/alice_1_3_0_30_"}));

TEST(GameDispatch, ClockBeforeLoginIsIgnoredAndAfterItIsAnswered) {
    GameFixture fixture;
    fixture.game.serverInput("y42*");
    EXPECT_THAT(fixture.view.calls, IsEmpty());
    EXPECT_THAT(fixture.capture.take(), IsEmpty());

    fixture.login();
    fixture.game.serverInput("y42*");
    EXPECT_THAT(fixture.view.calls, ElementsAre("time 42"));
    EXPECT_THAT(fixture.sentWithoutKey(), ElementsAre("yACK8ACK8*"));
    // The next ping waits 500 ms of frames.
    fixture.game.update(499);
    // The frame that brings the wait to zero sends nothing; the ping goes out on the next one. The
    // wait is 500 ms here and not the 1000 ms that follow a login, so the clock message has
    // restarted it.
    fixture.game.update(1);
    EXPECT_THAT(fixture.capture.take(), IsEmpty());
    fixture.game.update(16);
    EXPECT_EQ(fixture.capture.take().size(), 1u);
}

TEST(GameDispatch, EntitiesAreCreatedByKindAndKeepTheirClass) {
    GameFixture fixture;
    fixture.game.serverInput(std::string(kAliceState) + kTowerState + kShotState +
                             "xodd_1_9_.1_2_3_0_0_0_0_false_x_x_0_0_0_m_1_1/1/_*");

    Game& game = fixture.game;
    ASSERT_NE(game.findEntity("alice"), nullptr);
    EXPECT_EQ(game.findEntity("alice")->getType(), kCharacter);
    // The state holds 10_0_20 and the position reads 1, 0, 2, so coordinates arrive in tenths. The
    // render position of a new entity equals it at once.
    EXPECT_EQ(game.findEntity("alice")->getPosition(), (Vec3f{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(game.findEntity("alice")->getRenderPosition(), (Vec3f{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(game.findEntity("towerB1")->getType(), kTower);
    EXPECT_EQ(game.findEntity("odd")->getType(), kPlainEntity);
    // Projectiles live in the pool, after the main list.
    EXPECT_EQ(game.findEntity("shot1"), nullptr);
    // The main list holds alice, towerB1 and odd at 0 to 2, so the first pooled entity is at 3,
    // although shot1 came before odd in the datagram.
    ASSERT_NE(game.getEntity(3), nullptr);
    EXPECT_EQ(game.getEntity(3)->getName(), "shot1");
    EXPECT_EQ(game.getEntity(3)->getType(), kProjectile);
    EXPECT_EQ(game.getEntity(4), nullptr);

    // A later message naming another kind updates the same object.
    EntityClient* alice = game.findEntity("alice");
    game.serverInput("xalice_1_3_.0_0_0_false_none_1_0/0/500/500/_*");
    EXPECT_EQ(game.findEntity("alice"), alice);
    EXPECT_EQ(alice->getType(), kCharacter);
}

TEST(GameDispatch, EntityMessagesWithoutAStateOrWithAWrongHeaderAreIgnored) {
    GameFixture fixture;
    // Three headers that fail: alice has no '.' and thus no state, bob has one number after the
    // name and eve has three instead of two. The l at the end shows that none of them stops the
    // datagram.
    fixture.game.serverInput("xalice_1_1_*xbob_1_.0_0_0_none_1_0/0/_*xeve_1_6_9_.0_0_0_none_1_0/0/_*l*");
    EXPECT_EQ(fixture.game.getEntity(0), nullptr);
    EXPECT_THAT(fixture.view.calls, ElementsAre("loading done"));
}

TEST(GameDispatch, UnnamedCharactersAndPlainEntitiesAreParkedButTowersStay) {
    GameFixture fixture;
    Game& game = fixture.game;
    game.serverInput(std::string(kAliceState) + kTowerState +
                     "xodd_1_0_.1_2_3_0_0_0_0_false_x_x_0_0_0_m_1_1/1/_*");
    const Vec3f towerAt = game.findEntity("towerB1")->getPosition();

    // This datagram names alice alone, so odd is parked, while the tower is exempt and keeps its
    // place.
    game.serverInput(kAliceState);
    EXPECT_EQ(game.findEntity("alice")->getPosition(), (Vec3f{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(game.findEntity("odd")->getPosition(), fixture.map->getParkingPoint());
    EXPECT_EQ(game.findEntity("odd")->getRenderPosition(), fixture.map->getParkingPoint());
    EXPECT_EQ(game.findEntity("towerB1")->getPosition(), towerAt);

    // Named by "a" counts as named; a failed datagram skips the parking step.
    game.serverInput("aalice*");
    EXPECT_EQ(game.findEntity("alice")->getPosition(), (Vec3f{1.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(game.findEntity("alice")->isFinished());
    // The unterminated e1 raises an error after l has run, so the parking step is not reached; the
    // complete l* that follows does park alice.
    game.serverInput("l*e1");
    EXPECT_EQ(game.findEntity("alice")->getPosition(), (Vec3f{1.0f, 0.0f, 2.0f}));
    game.serverInput("l*");
    EXPECT_EQ(game.findEntity("alice")->getPosition(), fixture.map->getParkingPoint());
}

TEST(GameDispatch, LoadingDoneAndAnEntityInOneDatagramBothApply) {
    GameFixture fixture;
    fixture.game.serverInput(std::string("l*") + kAliceState);
    EXPECT_THAT(fixture.view.calls, ElementsAre("loading done"));
    EXPECT_NE(fixture.game.findEntity("alice"), nullptr);
}

TEST(GameDispatch, EndMessagesFinishEntitiesAndImmediateOnesDropTheLifetime) {
    GameFixture fixture;
    Game& game = fixture.game;
    game.serverInput(std::string(kShotState) + kTowerState);
    // The tower fills index 0 of the main list, so the shot in the pool is at 1 even though it was
    // sent first.
    EntityClient* shot = game.getEntity(1);
    ASSERT_NE(shot, nullptr);
    const int shotLifetime = shot->getLifetime();

    // Both letters finish the entity, but a leaves its lifetime as it was and d sets it to 0. The
    // third message is an a for the name nobody, which matches no entity.
    game.serverInput("ashot1*dtowerB1*anobody*");
    EXPECT_TRUE(shot->isFinished());
    EXPECT_EQ(shot->getLifetime(), shotLifetime);
    EXPECT_TRUE(game.findEntity("towerB1")->isFinished());
    EXPECT_EQ(game.findEntity("towerB1")->getLifetime(), 0);
}

TEST(GameDispatch, AFinishedPooledEntityIsReplacedInItsSlotByTheNamedKind) {
    GameFixture fixture;
    Game& game = fixture.game;
    game.serverInput(std::string(kShotState) +
                     "xshot2_1_2_.0_5_0_0_0.1_false_false_false_90_0_2000_particlesRed_1_0_false_1_*");
    game.serverInput("ashot1*");

    // Kind 5 under the name of the finished shot1 takes over slot 0 as a projectile modifier. The
    // other pooled entity keeps its index, and no third one is added.
    game.serverInput("xshot1_1_5_.1_2_3_0_m_1_500_*");
    EntityClient* replaced = game.getEntity(0);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->getName(), "shot1");
    EXPECT_EQ(replaced->getType(), kProjectileModifier);
    EXPECT_TRUE(replaced->isRespawned());
    EXPECT_FALSE(replaced->isFinished());
    EXPECT_EQ(game.getEntity(1)->getName(), "shot2");
    EXPECT_EQ(game.getEntity(2), nullptr);
}

TEST(GameDispatch, VoxelChangesReachTheMapTheQueueAndTheMarkers) {
    GameFixture fixture;
    Game& game = fixture.game;
    // The fields are the cell, a code of eight hex digits and the force flag. In these codes the
    // second digit is the rotation, 4 in 14004000, and the fifth decides the marker list: 4 goes
    // to the towers, 5 to the cores, 1 to neither. Rotations 4 and 0 give the marker number 2,
    // rotation 3 gives 1.
    game.serverInput("b0_0_0_00101000_0*b4_0_7_14004000_0*b5_0_7_13004000_1*b6_1_7_10005000_0*");
    EXPECT_THAT(fixture.view.calls, ElementsAre("queue 00101000 0,0,0", "queue 14004000 4,0,7",
                                                "queue 13004000 5,0,7", "queue 10005000 6,1,7"));
    EXPECT_EQ(fixture.map->getVoxel({4, 0, 7}, true).rotation, 4);
    EXPECT_THAT(fixture.view.towerMarkers, ElementsAre(BuildMarker{{4, 0, 7}, 2}, BuildMarker{{5, 0, 7}, 1}));
    EXPECT_THAT(fixture.view.coreMarkers, ElementsAre(BuildMarker{{6, 1, 7}, 2}));

    // A marker record resent on the cell, forced, replaces the cell's marker rather than adding a
    // second; emptying the cell removes it, through the queue so that the removal stays behind the
    // queued changes.
    fixture.view.calls.clear();
    // The flag 1 is needed because the cell is occupied. The new marker goes to the end of the
    // list, which is why 5,0,7 now comes first.
    game.serverInput("b4_0_7_12004000_1*");
    EXPECT_THAT(fixture.view.towerMarkers, ElementsAre(BuildMarker{{5, 0, 7}, 1}, BuildMarker{{4, 0, 7}, 2}));
    game.serverInput("b4_0_7_00000000_1*");
    EXPECT_THAT(fixture.view.calls, ElementsAre("queue 12004000 4,0,7", "queue 00000000 4,0,7"));
    EXPECT_THAT(fixture.view.towerMarkers, ElementsAre(BuildMarker{{5, 0, 7}, 1}));
    EXPECT_TRUE(fixture.map->getVoxel({4, 0, 7}, true).isEmpty());

    // Unloading a cell empties its node at once.
    fixture.view.calls.clear();
    game.removeMarkers({5, 0, 7});
    EXPECT_THAT(fixture.view.calls, ElementsAre("remove 5,0,7"));
    EXPECT_THAT(fixture.view.towerMarkers, IsEmpty());
}

TEST(GameDispatch, RefusedVoxelMessagesAreDroppedAndTheDatagramGoesOn) {
    GameFixture fixture;
    ::testing::internal::CaptureStdout();
    // Of the eight voxel messages only the seventh is accepted, and the eighth relies on it: it is
    // refused because cell 0,0,0 is then filled.
    fixture.game.serverInput(
        "b0_300_0_00101000_0*"          // beyond the layers a map holds
        "b0_0_0_0f101000_0*"            // rotation 15 does not exist
        "b0_0_0_0010zz00_0*"            // not hexadecimal
        "b0_99999999999_0_00101000_0*"  // out of the integer range
        "bx_0_0_00101000_0*"
        "b0_0_0_00101000*"          // too few fields: no effect
        "b0_0_0_00101000_0_extra*"  // further fields are ignored
        "b0_0_0_00202000_0*"        // occupied, not forced
        "l*");
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(fixture.view.calls, ElementsAre("queue 00101000 0,0,0", "loading done"));
    EXPECT_EQ(fixture.map->getLayerCount(), 1);
    EXPECT_THAT(output, HasSubstr("voxel message dropped"));
    EXPECT_THAT(output, ::testing::Not(HasSubstr("EXCEPTION")));
}

TEST(GameDispatch, OnlyEchoesOfRecentPingsBecomeRoundTrips) {
    GameFixture fixture;
    fixture.login();
    Game& game = fixture.game;
    // The first frame uses up the 1000 ms wait after the login and the second, of no length, sends
    // the ping.
    fixture.game.update(1000);
    game.update(0);
    const std::vector<std::string> sent = fixture.sentWithoutKey();
    ASSERT_EQ(sent.size(), 1u);
    const std::string ping = sent[0].substr(1);
    const Messages messages;
    const Messages::Clock::time_point sentAt = messages.parseTime(ping);

    // A forged time, garbage, an echo from the future or one that comes too late: all ignored.
    const std::array<int, 3> before = fixture.map->latency().samples();
    game.serverInput("f" + messages.timeToString(sentAt - std::chrono::milliseconds(5)) + "*",
                     sentAt + std::chrono::milliseconds(80));
    game.serverInput("fgarbage*", sentAt);
    game.serverInput("f" + ping + "*", sentAt - std::chrono::milliseconds(1));
    game.serverInput("f" + ping + "*", sentAt + std::chrono::seconds(11));
    EXPECT_EQ(fixture.map->latency().samples(), before);

    // The true echo counts once, however often it comes back.
    for (int copy = 0; copy < 3; ++copy) {
        game.serverInput("f" + ping + "*", sentAt + std::chrono::milliseconds(80));
    }
    // Only the first slot takes the 80 ms, so the two further copies added nothing. The estimate
    // is the mean of three round trips halved, hence the division by 6: three samples of 80 would
    // give 240 / 6 = 40.
    EXPECT_EQ(fixture.map->latency().samples(), (std::array<int, 3>{80, before[1], before[2]}));
    EXPECT_EQ(fixture.map->latency().estimate(), (80 + before[1] + before[2]) / 6);
}

}  // namespace
