/*
 * Moves characters, projectiles and tower cores through frames of fixed length and compares where
 * they are shown with results worked out by hand. The fixture holds a map and an entity store
 * built on it; a test places an entity, sets the stats, flags, timers or text that select a motion
 * rule, then steps it. updateFrame runs a whole frame, while updatePhysics and updateMovement are
 * called directly to try one stage against a given server position. Momentum, dash time and air
 * time carry over between steps, so the order of calls decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "character_client.h"
#include "entity_fixture.h"
#include "entity_store.h"
#include "projectile_client.h"
#include "tower_client.h"
#include "tower_core_client.h"

// Expected values are worked out from the motion rules: gravity -9.81e-6 times
// the character's 0.65 per squared millisecond, walking speed max of stat 3 / 10000.
namespace {

constexpr double kPi = 3.141592653589793;
// Falls have no factor of one half: after t ms in the air the drop is this value times t squared,
// about 0.00064 units for 10 ms.
constexpr float kFallPerMs2 = 9.81e-6f * 0.65f;
// Stat 3 with max 100: 0.01 world units per millisecond.
constexpr const char* kWalkerStats = "1/1/1/1/1/1/100/100/";

void expectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Subtracting 90 degrees and negating the sine puts heading 0 on +z and heading 90 on +x:
// along(90, 0.5) has phi 0 and gives (0.5, 0, 0), along(0, 0.5) gives (0, 0, 0.5).
Vec3f along(double degrees, double distance) {
    const double phi = (degrees - 90.0) * kPi / 180.0;
    return {static_cast<float>(distance * std::cos(phi)), 0.0f,
            static_cast<float>(-distance * std::sin(phi))};
}

class MotionTest : public ::testing::Test {
  protected:
    // The main count in the name keeps several characters of one test apart. The store takes
    // ownership, so the returned reference is good only while the store keeps the entity.
    CharacterClient& character(const Vec3f& at) {
        auto made = std::make_unique<CharacterClient>("hero" + std::to_string(store.getMainCount()), 1);
        made->setPosition(at);
        return static_cast<CharacterClient&>(*store.addEntity(std::move(made)));
    }

    // Declared before the store, which is built from *map; members are destroyed in reverse order,
    // so the map also outlives the store.
    std::unique_ptr<bridge> map = EntityFixture::motionMap();
    EntityStore store{*map};
};

TEST_F(MotionTest, FarOrLandingCharactersAreShownAtTheServerPosition) {
    CharacterClient& far = character({0.0f, 0.0f, 0.0f});
    far.setRenderPosition({1.2f, 0.0f, 0.0f});
    far.updateFrame(16);
    EXPECT_EQ(far.getRenderPosition(), (Vec3f{0.0f, 0.0f, 0.0f}));

    CharacterClient& landing = character({0.0f, 0.0f, 0.0f});
    landing.setRenderPosition({0.3f, 0.0f, 0.0f});
    landing.setState("y");
    landing.updateFrame(16);
    EXPECT_EQ(landing.getRenderPosition(), (Vec3f{0.0f, 0.0f, 0.0f}));

    // A character whose server position is the parking point is neither eased nor moved there: its
    // shown position stays, even with the moving flag set.
    CharacterClient& parked = character(map->getParkingPoint());
    parked.setRenderPosition({3.0f, 0.5f, 3.0f});
    parked.setStateFlag(true);
    parked.updateFrame(16);
    EXPECT_EQ(parked.getRenderPosition(), (Vec3f{3.0f, 0.5f, 3.0f}));
}

// One 10 ms physics step toward the server's position (0, 0, 0) on the floor, walking speed 0.01.
TEST_F(MotionTest, ShownPositionConvergesOnTheServerPosition) {
    const float fall = kFallPerMs2 * 100.0f;
    const struct {
        const char* name;
        Vec3f shown;
        bool moving;
        bool afterDash;
        Vec3f expected;
    } cases[] = {
        // Far: 10 * 0.01 * (0.5 / 2 + 0.1).
        {"far", {0.5f, 0, 0}, false, false, {0.465f, 0, 0}},
        // Within the rate 0.005: 10 * 0.01 * 0.25 * 0.005.
        {"close", {0.004f, 0, 0}, false, false, {0.003875f, 0, 0}},
        // Moving: the rate is 0.01 * 100, so 10 * 0.01 * 0.25 * 1.
        {"moving", {0.5f, 0, 0}, true, false, {0.475f, 0, 0}},
        // Dash just ended: cool-down 250 - 10, boost (250 - 0 + 250 - 240) / 100 = 2.6.
        {"after dash", {0.5f, 0, 0}, false, true, {0.5f - 0.035f * 3.6f, 0, 0}},
        // Near the ground the shown height is put on it.
        {"near ground", {0.5f, 0.005f, 0}, false, false, {0.465f, 0, 0}},
        // In the air: 10 * 0.01 * (0.25 + 0.1) down, then 10 ms of gravity.
        {"airborne", {0, 0.5f, 0}, false, false, {0, 0.465f - fall, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterClient& hero = character({0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(hero.parseStats(kWalkerStats));
        hero.setStateFlag(c.moving);
        if (c.afterDash) {
            // Each state gets its own update, because the change from "e" to "r" is what marks the
            // end of a dash; without the update in between, "e" would be overwritten unseen.
            hero.setAnimationState("e");
            hero.updateAnimationState();
            hero.setAnimationState("r");
            hero.updateAnimationState();
        }
        hero.setRenderPosition(c.shown);
        Vec3f server = hero.getPosition();
        hero.updatePhysics(server, 10);
        // The "close" row moves only 0.000125 units, barely more than the default tolerance of
        // 1e-4, so a tighter one is needed to notice a missing step.
        expectNear(hero.getRenderPosition(), c.expected, 1e-6f);
    }
}

// 10 ms in the air, facing +x at walking speed 0.01: half speed and gravity,
// or a dash of 100 - 10 ms left at 1.9 times the speed and without gravity.
TEST_F(MotionTest, SteeringInTheAir) {
    // The dash factor is 1 plus the time left after the step, divided by 100: 100 - 10 = 90 ms
    // gives 1.9, so x grows by 10 * 0.01 * 1.9 = 0.19. That row leaves the moving flag off, so the
    // dash alone carries the character.
    const struct {
        const char* name;
        bool moving;
        float dashTimer;
        Vec3f expected;
        float dashLeft;
    } cases[] = {
        {"walking", true, 0.0f, {0.05f, 0.5f - kFallPerMs2 * 100.0f, 0}, 0.0f},
        {"dashing", false, 100.0f, {0.19f, 0.5f, 0}, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterClient& hero = character({0.0f, 0.5f, 0.0f});
        ASSERT_TRUE(hero.parseStats(kWalkerStats));
        hero.setFacing(90);
        hero.setStateFlag(c.moving);
        hero.setDashTimer(c.dashTimer);
        hero.updateFrame(10);
        expectNear(hero.getRenderPosition(), c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(hero.getDashTimer(), c.dashLeft);
    }
}

TEST_F(MotionTest, FallingOutOfTheWorldStopsTheMomentum) {
    const Vec3f start{EntityFixture::kGapX, -250.5f, 0.0f};
    CharacterClient& faller = character(start);
    // One unit of momentum is worth 0.1 units of way in 10 ms. The downward part is still spent in
    // this step, while the sideways parts are cleared before they are used.
    faller.setMomentum({1.0f, -1.0f, 1.0f});
    faller.updateFrame(10);
    // Down by the momentum and 10 ms of gravity, and no sideways step after the reset.
    expectNear(faller.getRenderPosition(), start + Vec3f{0.0f, -0.1f - kFallPerMs2 * 100.0f, 0.0f}, 1e-5f);
    EXPECT_EQ(faller.getMomentum(), Vec3f{});
    // The air time starts again: the next step drops by 10 ms of gravity only.
    const float before = faller.getRenderPosition().y;
    faller.updateFrame(10);
    // If the air time had run on, this step would drop by 20 * 20 - 10 * 10 = 300 times
    // kFallPerMs2, three times as much. Near -250 neighbouring floats lie about 1.5e-5 apart, so
    // this tolerance accepts only the very same float.
    EXPECT_NEAR(faller.getRenderPosition().y, before - kFallPerMs2 * 100.0f, 1e-5f);
}

TEST_F(MotionTest, FreeFallOverTheGap) {
    CharacterClient& faller = character({EntityFixture::kGapX, 0.0f, 0.0f});
    // Checking each frame against the closed form catches a fall that merely adds the same amount
    // per step: it would pass at frame 1 and fail at frame 2. After 200 ms the drop is about
    // 0.255.
    for (int frame = 1; frame <= 20; ++frame) {
        faller.updateFrame(10);
        const float t = 10.0f * static_cast<float>(frame);
        ASSERT_NEAR(faller.getRenderPosition().y, -kFallPerMs2 * t * t, 1e-5f) << frame;
    }
    EXPECT_EQ(faller.getAnimationState(), "x");
}

TEST_F(MotionTest, LandingInsideTheFloorPutsTheCharacterOnIt) {
    CharacterClient& jumper = character({0.0f, 0.5f, 0.0f});
    jumper.setMomentum({0.0f, 0.0f, 0.0f});
    // 18 frames of 15 ms make 270 ms and a drop of about 0.465, which leaves the character 0.035
    // above the floor and still in state "x".
    for (int frame = 1; frame <= 18; ++frame) {
        jumper.updateFrame(15);
    }
    EXPECT_NEAR(jumper.getRenderPosition().y, 0.5f - kFallPerMs2 * 270.0f * 270.0f, 1e-5f);
    EXPECT_EQ(jumper.getAnimationState(), "x");
    jumper.updateFrame(15);  // 0.5 - g * 285^2 is below the floor's top
    // Compared exactly, because the height is set to the floor's top instead of being kept at the
    // computed -0.018; the state changes to "y" in the same frame.
    EXPECT_EQ(jumper.getRenderPosition(), (Vec3f{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(jumper.getAnimationState(), "y");
}

TEST_F(MotionTest, AWallAlongXStopsThatMomentumAndHalvesTheOther) {
    CharacterClient& slider = character({4.9f, 0.5f, 0.0f});
    // Along x the step would be 0.1, from 4.9 to 5.0, and the wall refuses it. The z momentum is
    // halved before its step is taken, so z moves 0.5 * 0.1 = 0.05 and not 0.1; the fall goes on
    // unchanged.
    slider.setMomentum({1.0f, 0.0f, 1.0f});
    slider.updateFrame(10);
    const float y = 0.5f - kFallPerMs2 * 100.0f;
    expectNear(slider.getRenderPosition(), {4.9f, y, 0.05f}, 1e-5f);
    EXPECT_EQ(slider.getMomentum(), (Vec3f{0.0f, 0.0f, 0.5f}));
}

TEST_F(MotionTest, WalkingFollowsTheFacing) {
    const struct {
        int facing;
        Vec3f offset;
    } cases[] = {{90, {0.1f, 0, 0}}, {0, {0, 0, 0.1f}}, {180, {0, 0, -0.1f}}, {270, {-0.1f, 0, 0}}};
    for (const auto& c : cases) {
        CharacterClient& walker = character({-3.0f, 0.0f, 0.0f});
        ASSERT_TRUE(walker.parseStats(kWalkerStats));
        walker.setStateFlag(true);
        walker.setFacing(c.facing);
        Vec3f server = walker.getPosition();
        walker.updateMovement(server, 10, false);
        expectNear(walker.getRenderPosition(), Vec3f{-3.0f, 0.0f, 0.0f} + c.offset, 1e-5f);
    }
}

TEST_F(MotionTest, WalkingStopsForAimingAndAtWalls) {
    CharacterClient& aiming = character({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(aiming.parseStats(kWalkerStats));
    aiming.setStateFlag(true);
    aiming.setFacing(90);
    // Flag, facing and speed would give a step of 0.1 along +x; the aim angle is the one setting
    // that holds the character in place.
    aiming.setAimAngle(10);
    aiming.updateFrame(10);
    EXPECT_EQ(aiming.getRenderPosition(), (Vec3f{-3.0f, 0.0f, 0.0f}));

    CharacterClient& blocked = character({4.95f, 0.0f, 0.0f});
    ASSERT_TRUE(blocked.parseStats(kWalkerStats));
    blocked.setStateFlag(true);
    blocked.setFacing(90);
    // The walk would end at x = 5.05. The step is dropped as a whole, not shortened until the
    // character touches the wall.
    Vec3f server = blocked.getPosition();
    blocked.updateMovement(server, 10, false);
    EXPECT_EQ(blocked.getRenderPosition(), (Vec3f{4.95f, 0.0f, 0.0f}));
}

TEST_F(MotionTest, ADashClimbsAHalfStepThatAWalkCannot) {
    EntityFixture::addSlab(*map, 0.5f, 0.0f);
    CharacterClient& walker = character({-0.5f, 0.0f, 0.0f});
    ASSERT_TRUE(walker.parseStats(kWalkerStats));
    walker.setStateFlag(true);
    walker.setFacing(90);
    Vec3f server = walker.getPosition();
    walker.updateMovement(server, 50, false);  // 0.5 up against a limit of 0.2
    EXPECT_EQ(walker.getRenderPosition(), (Vec3f{-0.5f, 0.0f, 0.0f}));

    // The step is taken off the dash time before the factor is formed: 240 - 50 = 190 gives 1 +
    // 1.9 = 2.9. The step limit becomes 0.58, enough for the 0.5 of the slab, and x advances by
    // 0.5 * 2.9 = 1.45 to 0.95.
    walker.setDashTimer(240.0f);
    walker.updateMovement(server, 50, false);
    // 190 ms of dash left: 2.9 times the walk; the step limit becomes 2.9 * 0.2.
    EXPECT_FLOAT_EQ(walker.getDashTimer(), 190.0f);
    expectNear(walker.getRenderPosition(), {-0.5f + 0.01f * 50.0f * 2.9f, 0.5f, 0.0f}, 1e-5f);
}

// Projectile texts with the start point at the origin; the map's delay
// estimate of 10 ms is added to the sent flight time.
std::string shot(const std::string& curve, const std::string& speed, bool turn, bool spiral, bool vertical,
                 int heading, int angle, const std::string& maxTime, int elapsed, bool stopped) {
    auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    // An underscore closes every field, the last one included. Curve, speed and maximum time
    // arrive as strings so that a test can choose the spelling, such as 1e9.
    return "0_0_0_" + curve + "_" + speed + "_" + flag(turn) + "_" + flag(spiral) + "_" + flag(vertical) +
           "_" + std::to_string(heading) + "_" + std::to_string(angle) + "_" + maxTime + "_bolt_1_" +
           std::to_string(elapsed) + "_" + flag(stopped) + "_1_";
}

TEST_F(MotionTest, ProjectilePaths) {
    // Three frames of 20 ms: the first keeps the time, so t = 10 + 20 + 20 = 50.
    const double t = 50.0;
    // Here u is 0.5 and the radius about sqrt(1.5) = 1.2247. The heading is asin(1 / 1.2247), 54.7
    // degrees, plus 45 * 1.5 = 67.5, cut to the whole number 122; the shot is then 0.2247 units
    // from its start.
    const double spiralU = 0.01 * t;
    const double spiralR = bridge::fastSqrt(static_cast<float>(spiralU + 1.0));
    const int spiralHeading =
        static_cast<int>(std::asin(1.0 / spiralR) * 180.0 / kPi + 45.0 * (spiralU + 1.0));
    // The sideways way is 0.01 * 0.5 * 50 = 0.25 from the angle and -0.5 * 0.0004 * 2500 = -0.5
    // from the curve, together -0.25 along 300 degrees. Added to 0.433 units along heading 120,
    // which is 90 turned by 30, it ends near (0.25, 0, -0.433).
    const double curvedL = -(-1.0 * 0.01 * std::sin(kPi / 6)) * t + -0.5 * 0.0004 * t * t;
    const double curvedSide = 300.0 * kPi / 180.0;
    const Vec3f curvedTurned = Vec3f{static_cast<float>(std::cos(curvedSide) * curvedL), 0.0f,
                                     static_cast<float>(-std::sin(curvedSide) * curvedL)} +
                               along(120.0, 0.01 * std::cos(kPi / 6) * t);
    // Speed and curve are sent at ten times their value per millisecond: 0.1 means 0.01, so the
    // straight shot covers 0.5 units in 50 ms. The capped shot counts only 30 ms. The stopped one
    // stays at its sent 40 ms, with neither the delay nor the frames added.
    const struct {
        const char* path;
        std::string text;
        Vec3f expected;
    } cases[] = {
        {"straight", shot("0", "0.1", false, false, false, 90, 0, "1e9", 0, false), {0.5f, 0, 0}},
        {"angled", shot("0", "0.2", false, false, false, 0, 60, "1e9", 0, false), along(0, 0.02 * 0.5 * t)},
        {"vertical", shot("0", "0.1", false, false, true, 90, 0, "1e9", 0, false), {0, -0.5f, 0}},
        {"curved", shot("0.004", "0.1", false, false, false, 90, 0, "1e9", 0, false), {0.5f, 0, 0.5f}},
        {"curved turned", shot("0.004", "0.1", true, false, false, 90, -30, "1e9", 0, false), curvedTurned},
        {"spiral", shot("0", "0.1", false, true, false, 0, 0, "1e9", 0, false),
         along(spiralHeading, spiralR - 1.0)},
        {"capped", shot("0", "0.1", false, false, false, 90, 0, "30", 0, false), {0.3f, 0, 0}},
        {"stopped", shot("0", "0.1", false, false, false, 90, 0, "1e9", 40, true), {0.4f, 0, 0}},
    };
    for (const auto& c : cases) {
        ProjectileClient projectile(c.path, 1);
        // Attached by reference, not added through a unique_ptr, so the loop body keeps ownership
        // and each row starts with a new projectile.
        store.attach(projectile);
        projectile.setData(c.text);
        for (int frame = 0; frame < 3; ++frame) {
            projectile.updateFrame(20);
        }
        SCOPED_TRACE(c.path);
        expectNear(projectile.getRenderPosition(), c.expected);
        EXPECT_EQ(projectile.getPosition(), projectile.getRenderPosition());
        // Reaching the maximum time does not finish a projectile; of these rows only the one sent
        // as stopped reports it.
        EXPECT_EQ(projectile.isFinished(), std::string(c.path) == "stopped");
    }
}

TEST_F(MotionTest, ProjectileWithHostileNumbersStaysFinite) {
    ProjectileClient projectile("wild", 1);
    store.attach(projectile);
    // Large values of both signs and a negative flight time, followed by frames of a full second.
    // No particular place is expected, only that no coordinate ends as infinity or NaN, both of
    // which isfinite rejects.
    projectile.setData(shot("1e6", "-1e6", true, true, false, 1000000, -1000000, "1e12", -1000000000, false));
    for (int frame = 0; frame < 3; ++frame) {
        projectile.updateFrame(1000);
    }
    const Vec3f at = projectile.getRenderPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(MotionTest, TowerCoreGlidesTowardItsCarrierAndJumpsWhenFar) {
    CharacterClient& carrier = character({0.0f, 0.0f, 0.0f});
    // The core receives the store because it adds an entity of its own when it scores, as the next
    // test shows.
    auto* core =
        static_cast<TowerCoreClient*>(store.addEntity(std::make_unique<TowerCoreClient>("core", 1, store)));
    core->setRenderPosition({0.0f, 0.0f, 0.0f});
    core->setHolder(carrier);
    core->updateFrame(100);
    // Two cells above the carrier's head; the step is max(distance, 1 cell) * 0.0015 per ms.
    const float distance = bridge::fastSqrt(4.0f);
    expectNear(core->getRenderPosition(), {0.0f, 2.0f / distance * (distance * 0.0015f * 100.0f), 0.0f},
               1e-5f);

    // Only the carrier's shown position is changed, so the core follows what is on screen and not
    // the server position.
    carrier.setRenderPosition({150.0f, 0.0f, 0.0f});
    core->updateFrame(16);
    EXPECT_EQ(core->getRenderPosition(), (Vec3f{150.0f, 2.0f, 0.0f}));
    // The main count is the first index behind the main entities, where a score effect would
    // appear.
    EXPECT_EQ(store.getEntity(store.getMainCount()), nullptr);
}

TEST_F(MotionTest, ACoreReachingAnEnemyTowerScoresOnce) {
    // Below a tower the core aims one unit down, at (3, 3, 5), while above a character it aims two
    // units up. It starts 0.001 units from that point, so the first frame reaches it.
    auto* tower = store.addEntity(std::make_unique<TowerClient>("tower", 2));
    tower->setRenderPosition({3.0f, 4.0f, 5.0f});
    auto* core =
        static_cast<TowerCoreClient*>(store.addEntity(std::make_unique<TowerCoreClient>("core", 1, store)));
    core->setRenderPosition({3.0f, 3.001f, 5.0f});
    core->setHolder(*tower);
    core->updateFrame(16);
    // A second frame at the goal: it must not add another effect, which the check of the following
    // index confirms.
    core->updateFrame(16);
    EXPECT_EQ(core->getRenderPosition(), (Vec3f{3.0f, 3.0f, 5.0f}));
    EXPECT_EQ(core->getLifetime(), 0);
    EntityClient* effect = store.getEntity(store.getMainCount());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getName(), "coreScore0");
    EXPECT_EQ(effect->getType(), kProjectile);
    EXPECT_EQ(effect->getModel(), "particlesBlueScore");
    EXPECT_EQ(effect->getRenderPosition(), (Vec3f{3.0f, 3.0f, 5.0f}));
    EXPECT_TRUE(effect->isFinished());
    EXPECT_EQ(store.getEntity(store.getMainCount() + 1), nullptr);

    // This tower shares the core's number 1. The core still settles one unit below it, but no
    // further effect appears; the main count is read again because an entity was added.
    auto* ownTower = store.addEntity(std::make_unique<TowerClient>("own", 1));
    ownTower->setRenderPosition({3.0f, 4.0005f, 5.0f});
    core->setHolder(*ownTower);
    core->updateFrame(16);
    EXPECT_EQ(core->getRenderPosition(), (ownTower->getRenderPosition() + Vec3f{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(store.getEntity(store.getMainCount() + 1), nullptr);
}

}  // namespace
