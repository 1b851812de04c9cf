/*
 * Exercises the state an entity keeps by itself: its defaults, stat pairs, animation state, update
 * clock and ground snapping. Entities are built directly, without a store. A map is attached just
 * where the tested value depends on one, through its cell size, latency estimate or ground.
 * Several getters change state when they are read, so the number and order of calls in these tests
 * matter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "character_client.h"
#include "entity_config.h"
#include "entity_fixture.h"
#include "entity_store.h"

namespace {

TEST(EntityClientTest, FreshCharacterDefaults) {
    const CharacterClient character("hero", 2);
    EXPECT_EQ(character.getType(), kCharacter);
    EXPECT_EQ(character.getName(), "hero");
    EXPECT_EQ(character.getTeam(), 2);
    EXPECT_FLOAT_EQ(character.getGravityScale(), 0.65f);
    EXPECT_EQ(character.getAimAngle(), -1);
    EXPECT_EQ(character.getState(), "x");
    EXPECT_EQ(character.getAnimationState(), "x");
    EXPECT_EQ(character.getModel(), "zzz");
    EXPECT_FLOAT_EQ(character.getScale(), 1.0f);
    EXPECT_EQ(character.getPosition(), (Vec3f{0.0f, 100.0f, 0.0f}));
    EXPECT_EQ(character.getLifetime(), 0);
    EXPECT_FALSE(character.isUpdated());
}

TEST(EntityClientTest, CharacterBodyFollowsTheCellSize) {
    auto map = EntityFixture::emptyMap();
    CharacterClient character("hero", 1);
    // The body height is read after attaching, since the cell size comes from the map; the
    // fixture's cell size of 1 gives 1.3.
    character.attachToMap(*map);
    EXPECT_FLOAT_EQ(character.getBodyHeight(), 1.3f);
}

TEST(EntityClientTest, StatsArePairsOfMaxAndCurrent) {
    EntityConfig entity("e", 1);
    // Numbers alternate between maximum and current value, and the last one needs its closing
    // slash too. Two pairs here give entity 100/80 and 50/50.
    ASSERT_TRUE(entity.parseStats("100/80/50/50/"));
    EXPECT_EQ(entity.getStatCount(), 2);
    EXPECT_EQ(entity.getStatMax(0), 100);
    EXPECT_EQ(entity.getStatCurrent(0), 80);
    EXPECT_EQ(entity.getStatMax(1), 50);
    // A shorter list overwrites the pairs it carries and leaves later ones alone, so pair 1 keeps
    // its maximum of 50.
    ASSERT_TRUE(entity.parseStats("200/150/"));
    EXPECT_EQ(entity.getStatMax(0), 200);
    EXPECT_EQ(entity.getStatCurrent(0), 150);
    EXPECT_EQ(entity.getStatMax(1), 50);

    // Refused texts change nothing; an empty one is no update.
    for (const char* text : {"300/x/", "300/250", "300/250/7"}) {
        // "300/x/" starts with a valid 300, so a parser that stored values while still reading
        // would leave 300 here instead of 200.
        EXPECT_FALSE(entity.parseStats(text)) << text;
        EXPECT_EQ(entity.getStatMax(0), 200) << text;
    }
    EXPECT_TRUE(entity.parseStats(""));
    EXPECT_EQ(entity.getStatCount(), 2);

    EntityConfig fresh("f", 1);
    ASSERT_TRUE(fresh.parseStats("1/2/3/4/5/6/7/8/"));
    ASSERT_EQ(fresh.getStatCount(), 4);
    EXPECT_EQ(fresh.getStatCurrent(3), 8);
}

TEST(EntityClientTest, StatReadsPastTheEndAreNeutral) {
    EntityConfig entity("e", 1);
    ASSERT_TRUE(entity.parseStats("10/5/0/0/3/3/"));
    EXPECT_EQ(entity.getStatMax(5), -1);
    EXPECT_EQ(entity.getStatCurrent(-1), -1);
    EXPECT_EQ(entity.getStatRatio(5), 0.0f);
    EXPECT_EQ(entity.getShownStatRatio(5), 0.0f);
    EXPECT_EQ(entity.getStatRatio(1), 0.0f);  // max 0
    EXPECT_FLOAT_EQ(entity.getStatRatio(0), 0.5f);
    // Writing to an index past the end must not grow the list: three pairs were parsed and three
    // remain.
    entity.setStat(7, 1, 1);
    EXPECT_EQ(entity.getStatCount(), 3);
}

TEST(EntityClientTest, ShownStatWalksOneStepAFrame) {
    EntityConfig entity("e", 1);
    ASSERT_TRUE(entity.parseStats("10/3/"));
    // Reading the shown ratio is what moves it. It starts at 0 and gains 0.1 per call until it
    // meets the real ratio 3/10, where it stays, so an extra read would shift all later
    // expectations.
    for (float expected : {0.0f, 0.1f, 0.2f, 0.3f, 0.3f}) {
        EXPECT_FLOAT_EQ(entity.getShownStatRatio(0), expected);
    }
    entity.setStat(0, 10, 1);
    // The real ratio is now 1/10, below the shown 0.3, so the next read takes one step down to 0.2
    // instead of jumping.
    EXPECT_FLOAT_EQ(entity.getShownStatRatio(0), 0.2f);
}

TEST(EntityClientTest, AnimationStateLatchesLandings) {
    EntityConfig entity("e", 1);
    // A stored "j" holds against "x" but gives way to "y", and "y" then holds against "r". The
    // latched value is released by the frame update below.
    entity.setAnimationState("j");
    entity.setAnimationState("x");
    EXPECT_EQ(entity.getAnimationState(), "j");
    entity.setAnimationState("y");
    entity.setAnimationState("r");
    EXPECT_EQ(entity.getAnimationState(), "y");
    entity.setState("r");
    EXPECT_TRUE(entity.updateAnimationState());  // this frame still sees "y"
    EXPECT_EQ(entity.getPreviousAnimationState(), "y");
    EXPECT_EQ(entity.getAnimationState(), "r");
    // The second update compares "r" with the previous "y" and still reports a change. The third
    // finds "r" on both sides and reports none.
    EXPECT_TRUE(entity.updateAnimationState());
    EXPECT_FALSE(entity.updateAnimationState());
}

TEST(EntityClientTest, AnimationStateStartsDashesAndRevives) {
    auto map = EntityFixture::emptyMap();
    map->latency().addRoundTrip(80);  // estimate (80 + 20 + 20) / 6 = 20
    EntityConfig entity("e", 1);
    entity.setMap(*map);
    entity.setAnimationState("e");
    EXPECT_TRUE(entity.updateAnimationState());
    EXPECT_FLOAT_EQ(entity.getDashTimer(), 230.0f);
    // Death also clears the running dash timer, and the dead flag lasts until an update with
    // another state, here "r".
    entity.setAnimationState("d");
    EXPECT_TRUE(entity.updateAnimationState());
    EXPECT_FLOAT_EQ(entity.getDashTimer(), 0.0f);
    EXPECT_TRUE(entity.isDead());
    entity.setAnimationState("r");
    EXPECT_TRUE(entity.updateAnimationState());
    EXPECT_FALSE(entity.isDead());
}

TEST(EntityClientTest, UpdateClockAndActionChanges) {
    EntityConfig entity("e", 1);
    entity.setUpdated(true);
    // The time is handed to msSinceUpdate, so the test can move 1500 ms ahead without sleeping.
    const auto at = entity.getUpdatedAt();
    EXPECT_EQ(entity.msSinceUpdate(at + std::chrono::milliseconds(1500)), 1500);
    EXPECT_FALSE(entity.isText2Changed());
    entity.setText2("cast");
    // Asking consumes the change: the first call after new text answers true, the next one false.
    EXPECT_TRUE(entity.isText2Changed());
    EXPECT_FALSE(entity.isText2Changed());
}

TEST(EntityClientTest, SnapToGroundReachesAFifthOfACell) {
    auto map = EntityFixture::motionMap();
    EntityConfig entity("e", 1);
    entity.setMap(*map);
    // With cell size 1 the reach is 0.2, so a height of 0.15 is pulled down to the floor at 0.
    Vec3f close{0.0f, 0.15f, 0.0f};
    EXPECT_TRUE(entity.snapToGround(close));
    EXPECT_FLOAT_EQ(close.y, 0.0f);
    // 0.5 is beyond the reach: the height stays as it was and a line is printed, which is captured
    // because its exact text is checked.
    Vec3f far{0.0f, 0.5f, 0.0f};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(entity.snapToGround(far));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DONT distance <0.5\n");
    EXPECT_FLOAT_EQ(far.y, 0.5f);
}

}  // namespace
