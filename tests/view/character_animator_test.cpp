/*
 * Drives a character through the states a server would send and checks which animation layers
 * play, at which frame and weight, and with which sounds. The fixture sends bob's state before
 * each frame, then tests read both the animator's record and the skinned meshes, because the
 * record holds the decision and the meshes show it. Elapsed times are chosen by hand, so frames
 * and weights can be worked out from clip rates and fade speeds. A last test checks the printed
 * names of actions and layers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/node_reference.h"
#include "engine/object_mesh_skinned.h"
#include "entity_config.h"
#include "entity_type.h"
#include "scene_fixture.h"

namespace {

class CharacterAnimatorTest : public SceneWorldTest {
  protected:
    // Frames of `ms` with bob's state (and alice standing by) sent before each.
    void frames(int count, int ms, const std::string& letter, const std::string& action = "x", bool moving = false,
                const std::string& model = "anime01") {
        for (int i = 0; i < count; ++i) {
            // The state is sent again before each frame, so the tests also show that a repeated
            // letter or action does not start its animation or sound afresh.
            world->game.serverInput(characterState("bob", 2, 3, 0, 3, 0, letter, action, model, moving));
            world->frame(ms);
        }
    }
    AnimationRecord& record() {
        AnimationRecord* found = world->animator.findRecord("bob");
        EXPECT_NE(found, nullptr);
        return *found;
    }
    AnimationLayer& layer(int index) { return record().layers[static_cast<std::size_t>(index)]; }
    engine::ObjectMeshSkinnedPtr mesh(int index) {
        const auto node = engine::NodeReference::cast(world->entities.findEntityNode("bob"));
        // The entity's node is a reference to a node file; the meshes are the children of that
        // file's root.
        return engine::ObjectMeshSkinned::cast(node->getReference()->getChild(index));
    }
    bool soundPlaying(const std::string& file) {
        // A character's sounds are registered under its name joined to the file's name, such as
        // "bobjump.wav".
        const engine::SoundSourcePtr sound = world->sounds.find("bob" + file);
        return sound && sound->isPlaying();
    }
    EntityClient& bob() { return *world->game.findEntity("bob"); }
};

TEST_F(CharacterAnimatorTest, SkinLayersAreLoadedIntoEveryMesh) {
    frames(1, 16, "x");
    EXPECT_EQ(layer(AnimationRecord::kIdle).endFrame, 40);
    EXPECT_EQ(layer(AnimationRecord::kRun).endFrame, 20);
    EXPECT_EQ(layer(AnimationRecord::kJump).endFrame, 32);
    EXPECT_EQ(layer(AnimationRecord::kDeath).endFrame, 109);
    // The character is made of two meshes, and both need the same layers at the same indices, or
    // its parts would move apart.
    for (int m = 0; m < 2; ++m) {
        ASSERT_EQ(mesh(m)->getNumLayers(), 7);
        EXPECT_EQ(mesh(m)->getLayerNumFrames(AnimationRecord::kHitGround), 41);
        EXPECT_NE(mesh(m)->getLayerAnimationFilePath(AnimationRecord::kCast).find("anime01_cast.anim"),
                  std::string::npos);
        EXPECT_TRUE(mesh(m)->isLayerEnabled(0));
    }
}

TEST_F(CharacterAnimatorTest, JumpHoldsItsAirFrameAndTheLandingHoldsUntilItsLastFrame) {
    frames(1, 16, "x");
    frames(1, 16, "j");
    EXPECT_EQ(record().action, AnimationRecord::kJump);
    // The jump does not begin at the clip's start: after its first frame it stands at exactly 10.
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kJump).frame, 10.0f);
    EXPECT_TRUE(soundPlaying("jump.wav"));
    // 1.5 seconds are more than the jump needs, so the frame stops at the clip's end, 32. The
    // letter came 31 times, yet the sound started once.
    frames(30, 50, "j");
    EXPECT_EQ(world->sounds.find("bobjump.wav")->getVoice().getNumStarts(), 1);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kJump).frame, 32.0f);
    EXPECT_FLOAT_EQ(mesh(0)->getLayerFrame(AnimationRecord::kJump), 32.0f);

    // The client's own landing, while the server still says "in the air".
    world->game.serverInput(characterState("bob", 2, 3, 0, 3, 0, "x"));
    bob().land();
    world->frame(16);
    EXPECT_EQ(record().action, AnimationRecord::kHitGround);
    EXPECT_TRUE(record().locked);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kHitGround).frame, 32.0f);
    EXPECT_TRUE(soundPlaying("land.wav"));

    // Running is not taken while the landing plays (8 frames at 25 per second).
    frames(6, 50, "r", "x", true);
    EXPECT_EQ(record().action, AnimationRecord::kHitGround);
    frames(2, 50, "r", "x", true);
    EXPECT_FALSE(record().locked);
    frames(1, 16, "r", "x", true);
    frames(1, 16, "r", "x", true);
    EXPECT_EQ(record().action, AnimationRecord::kRun);
    // Footsteps loop while running.
    const engine::SoundSourcePtr steps = world->sounds.find("bob_RUN");
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->isPlaying());
    EXPECT_EQ(steps->getLoop(), 1);
    // A new state waits while the landing still fades out of the run (a fifth of a second).
    frames(2, 16, "x");
    EXPECT_EQ(record().action, AnimationRecord::kRun);
    // With the two frames before, 14 * 16 = 224 ms have gone by, more than the 200 ms of the fade,
    // so the idle state is taken at last and the footsteps stop.
    frames(12, 16, "x");
    EXPECT_EQ(record().action, AnimationRecord::kIdle);
    EXPECT_FALSE(steps->isPlaying());
}

TEST_F(CharacterAnimatorTest, DashBlendsOverTheActionUpToItsCapAndFadesOutAfterwards) {
    frames(1, 16, "x");
    frames(1, 16, "e");
    EXPECT_EQ(record().overlay, AnimationRecord::kDash);
    // The dash is an overlay with a weight of its own, so the action below it stays what it was.
    EXPECT_EQ(record().action, AnimationRecord::kIdle);
    EXPECT_TRUE(soundPlaying("dash.wav"));
    EXPECT_TRUE(soundPlaying("dash_grunt.wav"));
    // 320 ms are enough for the weight to reach 0.75, where it stays although the dash goes on.
    frames(20, 16, "e");
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kDash).weight, 0.75f);
    EXPECT_FLOAT_EQ(mesh(1)->getLayerWeight(AnimationRecord::kDash), 0.75f);

    // The next letter ends the dash and applies in the same frame; it fades at 5 per second.
    frames(1, 20, "r", "x", true);
    EXPECT_EQ(record().action, AnimationRecord::kRun);
    EXPECT_EQ(record().overlay, AnimationRecord::kNoOverlay);
    ASSERT_EQ(record().fading.size(), 1u);
    // One frame of 20 ms at 5 per second takes off 0.1: 0.75 - 0.1 = 0.65.
    EXPECT_NEAR(layer(AnimationRecord::kDash).weight, 0.65f, 1e-5f);
    // Seven more frames would take off 0.7 from the 0.65 left, so the weight must stop at zero and
    // the layer must leave the fading list.
    frames(7, 20, "r", "x", true);
    EXPECT_TRUE(record().fading.empty());
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kDash).weight, 0.0f);

    // Dashing while running: a lower cap, and the run cycle at twice its pace.
    frames(10, 20, "r", "x", true);
    // The run has to be blended in fully first, or the dash would be measured over a half-faded
    // run.
    ASSERT_FLOAT_EQ(layer(AnimationRecord::kRun).weight, 1.0f);
    frames(1, 16, "e", "x", true);
    const float runBefore = layer(AnimationRecord::kRun).frame;
    frames(20, 20, "e", "x", true);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kDash).weight, 0.375f);
    // Twenty frames of 20 ms at twice 28 per second make 22.4 frames. That is more than the clip's
    // 20, so the record's frame counts on past the end of a cycle.
    EXPECT_NEAR(layer(AnimationRecord::kRun).frame - runBefore, 20 * 2 * 28.0f * 0.02f, 0.01f);
}

TEST_F(CharacterAnimatorTest, CastRunsOnceToItsLastFrameAndFades) {
    frames(1, 16, "x");
    frames(1, 10, "x", "3", true);
    EXPECT_TRUE(record().casting);
    EXPECT_TRUE(soundPlaying("cast.wav"));
    // 10 ms moved the cast by 0.8, a pace of 80 frames per second.
    EXPECT_NEAR(layer(AnimationRecord::kCast).frame, 0.8f, 1e-4f);
    // A dash or "4" is no cast; the same text is not an event again.
    frames(39, 10, "x", "3", true);
    EXPECT_FALSE(record().casting);
    // Forty frames of 0.8 make 32 at most, so the cast has run through once. Had the repeated "3"
    // restarted it, the frame would be lower and `casting` still true.
    EXPECT_GE(layer(AnimationRecord::kCast).frame, 31.0f);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kCast).weight, 0.75f);
    // 200 ms without a new cast let the overlay's weight run down to zero, in the record and on
    // the mesh.
    frames(20, 10, "x", "4");
    EXPECT_FALSE(record().casting);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kCast).weight, 0.0f);
    EXPECT_FLOAT_EQ(mesh(0)->getLayerWeight(AnimationRecord::kCast), 0.0f);
}

TEST_F(CharacterAnimatorTest, RevivalBringsTheNextLayerInAtOnceAndTheLandingHidesTheCharacter) {
    frames(1, 16, "x");
    frames(1, 16, "d");
    EXPECT_EQ(record().action, AnimationRecord::kDeath);
    EXPECT_TRUE(record().locked);
    EXPECT_TRUE(soundPlaying("death.wav"));
    // Four seconds carry the record past the clip's last frame, 109, yet the action does not fall
    // back to idle.
    frames(40, 100, "d");
    // The last death pose stays.
    EXPECT_GT(layer(AnimationRecord::kDeath).frame, 109.0f);
    EXPECT_EQ(record().action, AnimationRecord::kDeath);

    frames(2, 16, "y");
    EXPECT_EQ(record().action, AnimationRecord::kHitGround);
    // There is no blend here: after two frames the landing has full weight and the death layer
    // none, so the character is not seen half lying down.
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kHitGround).weight, 1.0f);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kDeath).weight, 0.0f);
    EXPECT_FLOAT_EQ(mesh(0)->getLayerWeight(AnimationRecord::kDeath), 0.0f);
    EXPECT_FALSE(bob().isDead());

    // The landing plays out while the state is still "y": hidden until the next state places it.
    for (int i = 0; i < 10 && record().locked; ++i) {
        world->frame(50);
    }
    EXPECT_FALSE(record().locked);
    // The end of the landing moves the character to the parking point and sets its state to "x" on
    // the client alone.
    EXPECT_EQ(bob().getPosition(), world->map->getParkingPoint());
    EXPECT_EQ(bob().getState(), "x");
    // The revival's latch lets the "x" through on the next frame.
    world->frame(16);
    EXPECT_EQ(bob().getAnimationState(), "x");
}

TEST_F(CharacterAnimatorTest, StartingAnActionLeavesNoAbandonedLayerShowing) {
    frames(1, 16, "x");
    // Three frames are 48 ms, too short for the blend from idle to run to finish. The jump
    // therefore starts while idle still has weight, which the next line makes sure of.
    frames(3, 16, "r", "x", true);
    ASSERT_GT(mesh(0)->getLayerWeight(AnimationRecord::kIdle), 0.0f);
    frames(1, 16, "j", "x", true);
    EXPECT_EQ(record().action, AnimationRecord::kJump);
    for (int m = 0; m < 2; ++m) {
        // A layer is out of sight when it is disabled or when its weight is zero; either will do,
        // so only both together fail.
        EXPECT_FALSE(mesh(m)->isLayerEnabled(AnimationRecord::kIdle) &&
                     mesh(m)->getLayerWeight(AnimationRecord::kIdle) > 0.0f);
        EXPECT_FALSE(mesh(m)->isLayerEnabled(AnimationRecord::kDeath) &&
                     mesh(m)->getLayerWeight(AnimationRecord::kDeath) > 0.0f);
    }
    // The run layer stays for the legs in the air.
    EXPECT_TRUE(mesh(0)->isLayerEnabled(AnimationRecord::kRun));
}

TEST_F(CharacterAnimatorTest, ClipsWithoutFramesNeverCountAsMidCycle) {
    frames(1, 16, "x", "x", false, "anime00");
    // This model's run clip has no frames, so its cycle has no length and no frame can lie inside
    // one.
    EXPECT_EQ(layer(AnimationRecord::kRun).endFrame, 0);
    frames(3, 16, "r", "x", true, "anime00");
    EXPECT_GT(layer(AnimationRecord::kRun).frame, 0.0f);
    // 240 ms let the jump reach full weight, so the blend is over before the run layer's frame is
    // noted.
    frames(15, 16, "j", "x", false, "anime00");
    ASSERT_FLOAT_EQ(layer(AnimationRecord::kJump).weight, 1.0f);
    // In the air, standing still: the run layer only goes on inside a begun cycle, and this
    // one has none.
    const float runFrame = layer(AnimationRecord::kRun).frame;
    frames(5, 16, "j", "x", false, "anime00");
    EXPECT_EQ(record().action, AnimationRecord::kJump);
    EXPECT_FLOAT_EQ(layer(AnimationRecord::kRun).frame, runFrame);
}

TEST_F(CharacterAnimatorTest, EntitiesWithoutARecordOnlyConsumeTheirEvents) {
    // A tower gets no animation record. Its cast text must still be reset to "x", or it would stay
    // pending for good, and no cast sound may be made for it.
    world->game.serverInput(buildingState("t", 1, kTower, 1, 1, 1, 10));
    EntityClient& tower = *world->game.findEntity("t");
    tower.setText2Copy("7");
    world->frame(16);
    EXPECT_EQ(dynamic_cast<EntityConfig&>(tower).getText2Copy(), "x");
    EXPECT_FALSE(world->sounds.find("tcast.wav"));
}

TEST(CharacterAnimatorNames, PrintsNameActionsAndLayers) {
    testing::internal::CaptureStdout();
    CharacterAnimator::actionName("bob", "j");
    CharacterAnimator::actionName("bob", "q");
    CharacterAnimator::layerName("bob", 3);
    // Layers run from 0 to 6, so 7 is the first index without a name; it prints NONE, as the
    // unknown letter "q" does.
    CharacterAnimator::layerName("bob", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "bob - action <JUMP>\nbob - action <NONE>\nbob - layer <HIT_GROUND>\nbob - layer <NONE>\n");
}

}  // namespace
