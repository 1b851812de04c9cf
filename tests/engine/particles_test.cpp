#include <gtest/gtest.h>

#include <algorithm>

#include "engine/node_dummy.h"
#include "engine/object_particles.h"
#include "scene_test_support.h"

namespace {

using engine::ObjectParticles;
using engine::ObjectParticlesPtr;
using engine::vec3;

class ParticlesTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    }

    static ObjectParticlesPtr makeEffect(float rate, float life, float speed) {
        ObjectParticlesPtr effect = ObjectParticles::create();
        ObjectParticles::Settings settings;
        settings.spawnRate = rate;
        settings.life = life;
        settings.speed = speed;
        effect->setSettings(settings);
        return effect;
    }
};

TEST_F(ParticlesTest, AliveCountStaysWithinRateTimesLifeForAnyFrameLength) {
    struct Case {
        float rate;
        float life;
        double frame;
        int bound;
    };
    const Case cases[] = {
        {40.0f, 0.3f, 1.0 / 60.0, 12},  {150.0f, 0.25f, 1.0 / 60.0, 37},
        {150.0f, 0.25f, 1.0 / 7.0, 37}, {10.0f, 1.0f, 10.0, 10},  // one long frame must not flood the effect
        {2.0f, 0.2f, 1.0 / 60.0, 1},    {1.0e9f, 1.0f, 0.5, 65536},  // a node file's absurd rate is capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s x " << c.life << " s, frames of " << c.frame);
        ObjectParticlesPtr effect = makeEffect(c.rate, c.life, 1.0f);
        EXPECT_EQ(effect->getMaxParticles(), c.bound);
        int most = 0;
        for (double time = 0.0; time < 3.0; time += c.frame) {
            engine::testing::stepFrame(c.frame);
            ASSERT_LE(effect->getNumParticles(), c.bound);
            most = std::max(most, effect->getNumParticles());
            for (const auto& particle : effect->getParticles()) {
                ASSERT_LT(particle.age, c.life);
            }
        }
        // A steady emitter fills what the bound allows, give or take the one due next.
        EXPECT_GE(most, std::max(1, c.bound - 1));
        effect->deleteLater();
        engine::testing::stepFrame();
    }
}

TEST_F(ParticlesTest, ParticlesFlyOutAtSpeedAndFadeOverTheirLife) {
    ObjectParticlesPtr effect = makeEffect(40.0f, 0.5f, 2.0f);
    effect->setPosition(vec3(1.0f, 2.0f, 3.0f));
    engine::testing::stepFrames(20);
    ASSERT_GT(effect->getNumParticles(), 5);
    vec3 directionSum;
    for (const auto& particle : effect->getParticles()) {
        const vec3 offset = particle.position - vec3(1.0f, 2.0f, 3.0f);
        EXPECT_NEAR(offset.length(), 2.0f * particle.age, 1.0e-4f);
        EXPECT_NEAR(particle.velocity.length(), 2.0f, 1.0e-4f);
        EXPECT_NEAR(effect->getParticleColor(particle).w, 1.0f - particle.age / 0.5f, 1.0e-4f);
        directionSum += particle.velocity.normalize();
    }
    // Random directions: not all the same way.
    EXPECT_LT(directionSum.length(), 0.8f * static_cast<float>(effect->getNumParticles()));
}

TEST_F(ParticlesTest, MovingEmitterLeavesATrailInWorldSpace) {
    engine::NodePtr carrier = engine::NodeDummy::create();
    ObjectParticlesPtr effect = makeEffect(60.0f, 1.0f, 0.0f);
    effect->setParent(carrier);
    for (int frame = 1; frame <= 30; ++frame) {
        carrier->setPosition(vec3(0.2f * static_cast<float>(frame), 0.0f, 0.0f));
        engine::testing::stepFrame(1.0 / 60.0);
    }
    ASSERT_GE(effect->getNumParticles(), 25);
    float lowest = 1.0e9f;
    float highest = -1.0e9f;
    for (const auto& particle : effect->getParticles()) {
        EXPECT_FLOAT_EQ(particle.position.y, 0.0f);
        lowest = std::min(lowest, particle.position.x);
        highest = std::max(highest, particle.position.x);
    }
    // Still particles stay where they were born along the path, from near the start to the end.
    EXPECT_LT(lowest, 0.5f);
    EXPECT_NEAR(highest, 6.0f, 0.01f);
}

TEST_F(ParticlesTest, DisablingClearsAndEnablingStartsAfresh) {
    engine::NodePtr holder = engine::NodeDummy::create();
    ObjectParticlesPtr effect = makeEffect(60.0f, 1.0f, 1.0f);
    effect->setParent(holder);
    engine::testing::stepFrames(30);
    ASSERT_GT(effect->getNumParticles(), 20);

    // Off and on again within one frame restarts the effect.
    effect->setEnabled(false);
    EXPECT_EQ(effect->getNumParticles(), 0);
    effect->setEnabled(true);
    engine::testing::stepFrame(1.0 / 60.0);
    EXPECT_EQ(effect->getNumParticles(), 1);

    // A disabled parent holds the effect empty until it is enabled again.
    engine::testing::stepFrames(30);
    holder->setEnabled(false);
    engine::testing::stepFrames(5);
    EXPECT_EQ(effect->getNumParticles(), 0);
    holder->setEnabled(true);
    engine::testing::stepFrame(1.0 / 60.0);
    EXPECT_EQ(effect->getNumParticles(), 1);

    // A stopped emitter lets the living particles run out without new ones.
    engine::testing::stepFrames(30);
    effect->setEmitterEnabled(false);
    const int alive = effect->getNumParticles();
    engine::testing::stepFrame(1.0 / 60.0);
    EXPECT_LE(effect->getNumParticles(), alive);
    engine::testing::stepFrames(61);
    EXPECT_EQ(effect->getNumParticles(), 0);
}

TEST_F(ParticlesTest, AnAncestorSwitchedOffAndOnWithinAFrameRestartsTheEffectWhereItNowIs) {
    engine::NodePtr root = engine::NodeDummy::create();
    engine::NodePtr holder = engine::NodeDummy::create();
    holder->setParent(root);
    ObjectParticlesPtr effect = makeEffect(60.0f, 1.0f, 0.0f);
    effect->setParent(holder);
    engine::testing::stepFrames(30);
    ASSERT_GT(effect->getNumParticles(), 20);

    // A respawn: the root goes off, moves and comes back before the next step.
    root->setEnabled(false);
    root->setPosition(vec3(10.0f, 0.0f, 0.0f));
    root->setEnabled(true);
    engine::testing::stepFrame(1.0 / 60.0);
    ASSERT_EQ(effect->getNumParticles(), 1);
    EXPECT_NEAR(effect->getParticles()[0].position.x, 10.0f, 1.0e-4f);

    // Untouched parents keep the effect running.
    engine::testing::stepFrames(10);
    EXPECT_EQ(effect->getNumParticles(), 11);
}

TEST_F(ParticlesTest, CloneEmitsOnItsOwn) {
    ObjectParticlesPtr original = makeEffect(60.0f, 1.0f, 1.0f);
    engine::testing::stepFrames(10);
    ObjectParticlesPtr copy = ObjectParticles::cast(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNumParticles(), 0);
    copy->setPosition(vec3(100.0f, 0.0f, 0.0f));
    engine::testing::stepFrames(10);
    EXPECT_EQ(original->getNumParticles(), 20);
    EXPECT_EQ(copy->getNumParticles(), 10);
    for (const auto& particle : copy->getParticles()) {
        EXPECT_LT((particle.position - vec3(100.0f, 0.0f, 0.0f)).length(), 1.0f);
    }
    // Each has its own generator: the newest particles of the two fly different ways.
    EXPECT_NE(original->getParticles().back().velocity, copy->getParticles().back().velocity);

    // Deleting the original leaves the clone emitting.
    original->deleteLater();
    engine::testing::stepFrames(5);
    EXPECT_EQ(copy->getNumParticles(), 15);
}

}  // namespace
