/*
 * Feeds server datagrams into a scene world and checks two visual aids. The first fixture looks at
 * the ring and arrow that guide the player to the current objective, the second at the effect
 * placed on a destroyed nexus. Both send building states, run frames and then read the resulting
 * nodes, because the scene picks up new states and messages during a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/node_reference.h"
#include "entity_type.h"
#include "scene_fixture.h"

namespace {

class ObjectiveIndicatorTest : public SceneWorldTest {
  protected:
    // Two frames, so that the core counts of the first are known to the second.
    void show(const std::string& datagram) {
        for (int i = 0; i < 2; ++i) {
            // The character stands at 3,3 on the ground, and the distances in the cases below are
            // to be read from there.
            world->game.serverInput(characterState("alice", 1, 3, 0, 3) + datagram);
            world->frame();
        }
    }
    // Takes map coordinates and returns engine ones, with the height last. A turret at height 4
    // with a drop of -3.5 puts the ring at 4 - 3.5 + 0.33 = 0.83, and a nexus at height 2 with
    // -1.5 gives 0.83 as well.
    static engine::vec3 ringAt(float x, float y, float z, float drop) { return {x, z, y + drop + 0.33f}; }
};

struct IndicatorCase {
    const char* label;
    std::string datagram;
    bool ring;
    // Compared only when the ring is expected to be enabled.
    engine::vec3 ringPosition;
    bool arrow;
};

const std::string kEnemyCore = buildingState("core2", 2, kTowerCore, 9, 0, 9, 1);
const std::string kOwnCore = buildingState("core1", 1, kTowerCore, -9, 0, -9, 1);
const std::string kEnemyTowers = buildingState("far", 2, kTower, 10, 4, 10, 100) +
                                 buildingState("near", 2, kTower, 5, 4, 0, 100) +
                                 buildingState("dead", 2, kTower, 1, 4, 0, 0);
const std::string kOwnTower = buildingState("own", 1, kTower, -3, 4, 0, 100);
const std::string kEnemyNexus = buildingState("nexusB", 2, kNexus, 0, 2, 12, 100);
const std::string kOwnNexus = buildingState("nexusR", 1, kNexus, 0, 2, -12, 100);

TEST_F(ObjectiveIndicatorTest, RingMarksTheNearestLivingObjectiveAndTheArrowPointsAtIt) {
    const engine::vec3 parked(0.0f, 0.0f, 999.0f + 0.33f);
    // While enemy cores remain the target is a tower, afterwards the nexus. The "e1*" message
    // turns the choice to the own team's buildings. A tower one unit away hides the arrow, whereas
    // one at 3.6 still shows it. If the wanted nexus is missing, the ring stays enabled but sits
    // at the parking height.
    const IndicatorCase cases[] = {
        {"enemy cores: nearest living enemy tower", kEnemyCore + kEnemyTowers + kOwnTower + kEnemyNexus, true,
         ringAt(5, 4, 0, -3.5f), true},
        {"no enemy cores: the enemy nexus", kOwnCore + kEnemyTowers + kEnemyNexus + kOwnNexus, true,
         ringAt(0, 2, 12, -1.5f), true},
        {"own team's objectives on the server's flag", "e1*" + kOwnCore + kEnemyCore + kEnemyTowers + kOwnTower,
         true, ringAt(-3, 4, 0, -3.5f), true},
        {"own team's nexus counts while its cores remain", "e1*" + kOwnCore + kOwnNexus, true,
         ringAt(0, 2, -12, -1.5f), true},
        {"within reach the arrow goes, the ring stays",
         kEnemyCore + buildingState("close", 2, kTower, 3, 4, 2, 100), true, ringAt(3, 4, 2, -3.5f), false},
        {"no living tower: no ring", kEnemyCore + buildingState("dead", 2, kTower, 1, 4, 0, 0), false, parked,
         true},
        {"no cores and no nexus: out of sight above the map", kOwnNexus, true,
         engine::vec3(0.0f, 0.0f, 999.0f - 1.5f + 0.33f), true},
    };
    for (const IndicatorCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        // A new world per case, since buildings and the "e1*" flag of the previous case would
        // otherwise still count.
        world = std::make_unique<SceneWorld>();
        show(entry.datagram);
        const engine::NodeReferencePtr& ring = world->indicator.getRing();
        const engine::NodeReferencePtr& arrow = world->indicator.getArrow();
        EXPECT_EQ(ring->isEnabled(), entry.ring);
        if (entry.ring) {
            EXPECT_NEAR((ring->getWorldPosition() - entry.ringPosition).length(), 0.0f, 1e-4f);
        }
        EXPECT_EQ(arrow->isEnabled(), entry.arrow);
        if (entry.arrow) {
            // The arrow sits where the ring is even when the ring is disabled, as in the case
            // without a living tower.
            EXPECT_NEAR((arrow->getWorldPosition() - ring->getWorldPosition()).length(), 0.0f, 1e-4f);
            const Vec3f from = world->entities.getCameraTarget();
            const engine::vec3 to = ring->getWorldPosition();
            // The camera target is in map axes and the ring in engine axes, so the target's z is
            // paired with the ring's y.
            const int yaw = static_cast<int>(bridge::yawBetween(from.x, from.z, to.x, to.y));
            // Turned by -yaw about the vertical axis.
            const float turned = arrow->getWorldRotation().getAngle(engine::vec3(0.0f, 0.0f, 1.0f));
            // The remainder folds full turns away: a rotation of 270 and a yaw of 90 add up to 360
            // and count as equal. One degree of tolerance covers the yaw being cut to a whole
            // number.
            EXPECT_NEAR(std::remainder(turned + static_cast<float>(yaw), 360.0f), 0.0f, 1.0f);
        }
    }
}

class NexusDestructionTest : public SceneWorldTest {
  protected:
    // Repeats both nexus states along with the extra message, then runs one frame. "free" belongs
    // to team 0, which has no effect of its own.
    void match(const std::string& extra = "") {
        world->game.serverInput(buildingState("nexusR", 1, kNexus, 4, 2, 6, 0) +
                                buildingState("free", 0, kNexus, 8, 2, 6, 0) + extra);
        world->frame();
    }
};

TEST_F(NexusDestructionTest, EffectIsPlacedOnceOneCellBelowTheNamedNexus) {
    // The nexus needs its node before the end message names it, so the states are sent once on
    // their own.
    match();
    const engine::vec3 nexus = world->entities.findEntityNode("nexusR")->getWorldPosition();
    testing::internal::CaptureStdout();
    match("m2nexusR*");
    world->frame();
    const std::string printed = testing::internal::GetCapturedStdout();
    // A copy of the handle, not a reference, so it still refers to the old effect once that has
    // been replaced.
    const engine::ObjectMeshStaticPtr effect = world->destruction.getEffect();
    ASSERT_TRUE(effect.isValid());
    EXPECT_EQ(effect->getWorldPosition(), nexus - engine::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(effect->getIntersection(0));
    ASSERT_EQ(effect->getNumChildren(), 1);
    EXPECT_EQ(engine::NodeReference::cast(effect->getChild(0))->getNodePath(), "nexusDestroyRed.node");
    // Printed in engine order: the map position 4,2,6 appears as x 4, y 6, z 2.
    EXPECT_NE(printed.find("set destroy at x <4> y <6> z <2>\n"), std::string::npos) << printed;

    // A repeated end message replaces the effect rather than adding one.
    match("m2nexusR*");
    EXPECT_TRUE(effect.isDeleted());
    EXPECT_TRUE(world->destruction.getEffect().isValid());

    world->destruction.clear();
    world->frame();
    EXPECT_FALSE(world->destruction.getEffect().isValid());
}

// An unknown name and a nexus without a team are both dropped for good, not kept waiting for a
// match.
TEST_F(NexusDestructionTest, NamesWithoutANodeOrTeamOnlyClearTheText) {
    match();
    match("m1nobody*");
    EXPECT_FALSE(world->destruction.getEffect());
    match("m1free*");
    EXPECT_FALSE(world->destruction.getEffect());
    // The name was used up: a nexus of that name seen later gets no effect.
    world->game.serverInput(buildingState("nobody", 2, kNexus, 1, 2, 1, 0));
    world->frame();
    world->frame();
    EXPECT_FALSE(world->destruction.getEffect());
}

}  // namespace
