#include <gtest/gtest.h>

#include <cmath>

#include "engine/node_dummy.h"
#include "engine/player_spectator.h"
#include "scene_test_support.h"

namespace {

using engine::NodeDummy;
using engine::NodePtr;
using engine::quat;
using engine::vec3;

constexpr float kTolerance = 1e-4f;

void expectNear(const vec3& actual, const vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

using TransformTest = SceneTest;

TEST(QuatTest, EulerAnglesTurnAboutXThenYThenZ) {
    // Rx first keeps x, then Rz turns it to y; the other order would give z.
    const quat q(90.0f, 0.0f, 90.0f);
    expectNear(q * vec3(1, 0, 0), vec3(0, 1, 0));
    expectNear(q * vec3(0, 1, 0), vec3(0, 0, 1));
    // Y after X: x goes to -z under Ry(90).
    expectNear(quat(0.0f, 90.0f, 0.0f) * vec3(1, 0, 0), vec3(0, 0, -1));
}

TEST(QuatTest, AngleReadsBackAboutAnAxis) {
    struct Case {
        float degrees;
        vec3 axis;
        vec3 readAxis;
        float expected;
    };
    const Case cases[] = {
        {-30.0f, {0, 0, 1}, {0, 0, -1}, 30.0f},  // a yaw read back about -z
        {135.0f, {0, 0, 1}, {0, 0, 1}, 135.0f}, {-179.0f, {0, 0, 1}, {0, 0, 1}, -179.0f},
        {270.0f, {0, 0, 1}, {0, 0, 1}, -90.0f},  // wrapped into [-180, 180]
        {40.0f, {1, 0, 0}, {0, 0, 1}, 0.0f},     // no twist about another axis
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(quat(c.axis, c.degrees).getAngle(c.readAxis), c.expected, 1e-3f) << c.degrees;
    }
}

TEST_F(TransformTest, WorldIsParentWorldTimesLocal) {
    NodePtr parent = NodeDummy::create();
    NodePtr child = NodeDummy::create();
    child->setParent(parent);
    parent->setPosition(vec3(10, 0, 0));
    parent->setRotation(quat(vec3(0, 0, 1), 90.0f));
    parent->setScale(vec3(10.01f));
    child->setPosition(vec3(0, 0, 0.3f));  // local offsets are in the parent's scaled space
    expectNear(child->getWorldPosition(), vec3(10, 0, 3.003f));
    child->setPosition(vec3(1, 0, 0));
    expectNear(child->getWorldPosition(), vec3(10, 10.01f, 0));

    // Moving the parent later moves the child.
    parent->setPosition(vec3(0, 0, 0));
    expectNear(child->getWorldPosition(), vec3(0, 10.01f, 0));

    child->setWorldPosition(vec3(0, 0, 5));
    expectNear(child->getWorldPosition(), vec3(0, 0, 5));
    expectNear(child->getPosition(), vec3(0, 0, 5 / 10.01f));
}

TEST_F(TransformTest, SetParentKeepsLocalAndSetWorldParentKeepsWorld) {
    NodePtr parent = NodeDummy::create();
    parent->setPosition(vec3(5, 0, 0));
    parent->setScale(vec3(2.0f));

    NodePtr kept = NodeDummy::create();
    kept->setPosition(vec3(1, 0, 0));
    kept->setParent(parent);
    expectNear(kept->getPosition(), vec3(1, 0, 0));
    expectNear(kept->getWorldPosition(), vec3(7, 0, 0));

    NodePtr placed = NodeDummy::create();
    placed->setPosition(vec3(1, 0, 0));
    placed->setScale(vec3(10.0f));
    placed->setWorldParent(parent);
    expectNear(placed->getWorldPosition(), vec3(1, 0, 0));
    expectNear(placed->getWorldScale(), vec3(10.0f));
    expectNear(placed->getScale(), vec3(5.0f));
    expectNear(placed->getPosition(), vec3(-2, 0, 0));

    // Back to the root with the world transform kept.
    placed->setWorldParent(NodePtr());
    expectNear(placed->getPosition(), vec3(1, 0, 0));
}

TEST_F(TransformTest, WorldRotationKeepsScaleAndWorldScaleKeepsTheRest) {
    NodePtr node = NodeDummy::create();
    node->setPosition(vec3(1, 2, 3));
    node->setScale(vec3(2, 3, 4));
    node->setWorldRotation(quat(vec3(0, 0, 1), -45.0f));
    expectNear(node->getWorldScale(), vec3(2, 3, 4));
    expectNear(node->getWorldPosition(), vec3(1, 2, 3));
    EXPECT_NEAR(node->getWorldRotation().getAngle(vec3(0, 0, -1)), 45.0f, 1e-3f);

    node->setWorldScale(vec3(0.5f));
    expectNear(node->getWorldScale(), vec3(0.5f));
    expectNear(node->getWorldPosition(), vec3(1, 2, 3));
    EXPECT_NEAR(node->getWorldRotation().getAngle(vec3(0, 0, 1)), -45.0f, 1e-3f);
}

TEST_F(TransformTest, SpectatorLooksAlongItsViewDirectionWithZUp) {
    auto camera = engine::PlayerSpectator::create();
    camera->setWorldPosition(vec3(0, -10, 5));
    camera->setViewDirection(vec3(0, 5, -13.5f));
    expectNear(camera->getViewDirection(), vec3(0, 5, -13.5f).normalize());
    // The picture's up leans towards world +z, its right is +x.
    expectNear(camera->getWorldTransform().transformVector(vec3(1, 0, 0)), vec3(1, 0, 0));

    // The centre pixel looks straight ahead; the left edge looks to the left.
    expectNear(camera->getDirectionFromScreen(640, 360, 0, 0, 1281, 721), camera->getViewDirection());
    EXPECT_LT(camera->getDirectionFromScreen(0, 360, 0, 0, 1280, 720).x, 0.0f);
    EXPECT_GT(camera->getDirectionFromScreen(640, 0, 0, 0, 1280, 720).z, camera->getViewDirection().z);
    expectNear(camera->getDirectionFromScreen(5, 5, 0, 0, 0, 0), camera->getViewDirection());

    // A point ahead projects to the centre of clip space.
    const engine::vec4 clip =
        camera->getProjection() * engine::vec4(camera->getIWorldTransform().transformPoint(
                                                   vec3(0, -10, 5) + camera->getViewDirection() * 20),
                                               1.0f);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, kTolerance);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, kTolerance);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
}

}  // namespace
