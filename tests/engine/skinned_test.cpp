/*
 * Drives the animation layers of a skinned mesh: a clip and a frame number give a layer its pose,
 * and layers blend either into another layer or into the shown pose. The fixture prepares three
 * layers, with clips on layers 0 and 1 and none on layer 2, which serves as the target of blends.
 * Frames must be set before blending, because the tests read the result straight back by part
 * name.
 */
#include <gtest/gtest.h>

#include "engine/object_mesh_skinned.h"
#include "scene_test_support.h"

namespace {

using engine::ObjectMeshSkinned;
using engine::ObjectMeshSkinnedPtr;
using engine::vec3;

class SkinnedTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        mesh_ = ObjectMeshSkinned::create("two_parts.mesh");
        // The mesh starts with layer 0, so the first added layer gets index 1.
        ASSERT_EQ(mesh_->addLayer(), 1);
        ASSERT_EQ(mesh_->addLayer(), 2);
        mesh_->setLayerAnimationFilePath(0, "wave.anim");
        mesh_->setLayerAnimationFilePath(1, "lift.anim");
    }

    // A pose without an arm reads as height 0, the same as an arm at rest.
    float armHeight(int layer) const {
        const auto& pose = mesh_->getLayerPose(layer);
        const auto arm = pose.find("arm");
        return arm != pose.end() ? arm->second.position.z : 0.0f;
    }

    ObjectMeshSkinnedPtr mesh_;
};

TEST_F(SkinnedTest, LayersHoldClipsFramesAndWeights) {
    EXPECT_EQ(mesh_->getNumLayers(), 3);
    EXPECT_EQ(mesh_->getLayerNumFrames(0), 4);
    EXPECT_EQ(mesh_->getLayerNumFrames(1), 2);
    EXPECT_EQ(mesh_->getLayerNumFrames(2), 0);  // no clip
    EXPECT_EQ(mesh_->getLayerNumFrames(7), 0);  // no layer

    // Captures and discards whatever the failed load prints, to keep the test log readable.
    testing::internal::CaptureStdout();
    mesh_->setLayerAnimationFilePath(2, "missing.anim");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesh_->getLayerNumFrames(2), 0);

    mesh_->setLayer(0, true, 0.75f);
    EXPECT_TRUE(mesh_->isLayerEnabled(0));
    EXPECT_FLOAT_EQ(mesh_->getLayerWeight(0), 0.75f);
    mesh_->setLayer(9, true, 1.0f);  // ignored
}

TEST_F(SkinnedTest, FramesInterpolateAndWrapIntoTheClip) {
    struct Case {
        float frame;
        float height;
    };
    // wave.anim raises the arm 0, 1, 2, 1 over four frames, the last blending into the first.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.5f},
                          {3.5f, 0.5f}, {5.0f, 1.0f}, {-1.0f, 1.0f}};
    // Frame 3.5 lies midway between the last height 1 and the first height 0; 5 wraps to frame 1
    // and -1 to frame 3.
    for (const Case& c : cases) {
        mesh_->setLayerFrame(0, c.frame);
        EXPECT_NEAR(armHeight(0), c.height, 1e-5f) << c.frame;
    }
}

TEST_F(SkinnedTest, LerpLayerBlendsTwoPosesIntoAThird) {
    mesh_->setLayerFrame(0, 2.0f);  // arm at z 2, turned 90 degrees
    mesh_->setLayerFrame(1, 0.0f);  // arm at x 4, body doubled
    // A weight of 0.25 takes three quarters of layer 0: z is 2 * 0.75 = 1.5, x is 4 * 0.25 = 1 and
    // the angle 90 * 0.75 = 67.5.
    mesh_->lerpLayer(2, 0, 1, 0.25f);

    const auto& pose = mesh_->getLayerPose(2);
    const auto& arm = pose.at("arm");
    EXPECT_NEAR(arm.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.position.z, 1.5f, 1e-5f);
    EXPECT_NEAR(arm.rotation.getAngle(vec3(0, 0, 1)), 67.5f, 1e-3f);
    // Only the second layer moves the body; the first stands in its bind pose.
    EXPECT_NEAR(pose.at("body").scale.x, 1.25f, 1e-5f);

    // The shown pose follows the enabled layers only.
    mesh_->setLayer(0, false, 1.0f);
    mesh_->setLayer(2, true, 1.0f);
    EXPECT_NEAR(mesh_->getPartPose("arm").position.z, 1.5f, 1e-5f);
    mesh_->setLayer(1, true, 1.0f);
    EXPECT_NEAR(mesh_->getPartPose("arm").position.x, 2.5f, 1e-5f);  // half of 1 and 4
    mesh_->setLayer(1, false, 1.0f);
    mesh_->setLayer(2, false, 1.0f);
    // With all three layers off, the arm returns to the origin.
    EXPECT_EQ(mesh_->getPartPose("arm").position, vec3());

    mesh_->lerpLayer(2, 0, 5, 0.5f);  // a missing layer changes nothing
    EXPECT_NEAR(mesh_->getLayerPose(2).at("arm").position.z, 1.5f, 1e-5f);
}

TEST_F(SkinnedTest, ClonesAnimateIndependently) {
    auto copy = ObjectMeshSkinned::cast(mesh_->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNumLayers(), 3);
    EXPECT_EQ(copy->getLayerNumFrames(0), 4);
    copy->setLayerFrame(0, 1.0f);
    // The original must still stand at frame 0 after its copy moved to frame 1.
    EXPECT_EQ(armHeight(0), 0.0f);
    EXPECT_NEAR(copy->getLayerPose(0).at("arm").position.z, 1.0f, 1e-5f);
}

}  // namespace
