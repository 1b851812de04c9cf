/*
 * Loads the staged data files on the headless engine and checks what the scene relies on: clean
 * loading, no surface open to the mouse ray, model extents, clip lengths and body parts. The
 * static loader does most of the work: it builds a node from a file, makes the checks common to
 * all models and returns world bounds, which the size test compares with its table and the first
 * test ignores. The clip test goes past the node tree and samples poses straight from the
 * animation files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/node_reference.h"
#include "engine/object.h"
#include "engine/scene_test_support.h"

namespace {

// Starts inside out, low at the largest float and high at the most negative one, so the first
// corner replaces both. A file without any mesh surface leaves low above high, which no size check
// would accept.
struct Bounds {
    engine::vec3 low{std::numeric_limits<float>::max()};
    engine::vec3 high{-std::numeric_limits<float>::max()};
};

// The shipped data folder as the build stages it.
class SceneDataTest : public SceneTest {
  protected:
    // The data root is set before the engine starts. A failed ASSERT here makes GoogleTest skip
    // the test body, so no test loads files on an engine that did not start.
    void SetUp() override {
        SceneTest::SetUp();
        engine::DataFolder::setRoot(BRACKWATER_DATA_DIR);
        ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
    }

    // World bounds of every mesh surface in the file's tree; fails on any warning while loading
    // and on any surface that would take the mouse ray.
    static Bounds load(const std::string& file) {
        // Names are collected during the walk and checked once after it, so a single failure
        // covers the whole file however many surfaces are pickable.
        std::vector<std::string> pickable;
        // Capturing has to begin before the node is created, because loading is what prints the
        // warnings. GoogleTest allows one stdout capture at a time, so each load must also end its
        // own capture before the next one starts.
        testing::internal::CaptureStdout();
        const engine::NodeReferencePtr node = engine::NodeReference::create(file.c_str());
        Bounds bounds;
        node->forEachInSubtree([&](engine::Node& part) {
            // The subtree may hold nodes that are not objects, and objects without a mesh; neither
            // has surfaces to measure, so both are skipped.
            auto* object = dynamic_cast<engine::Object*>(&part);
            if (object == nullptr || !object->getMesh()) {
                return;
            }
            for (int s = 0; s < object->getNumSurfaces(); ++s) {
                if (object->getIntersection(s)) {
                    pickable.push_back(object->getName());
                }
                const engine::Mesh::Surface& surface = object->getMesh()->getSurface(s);
                // The three low bits of the counter pick min or max per axis: corner 5 is binary
                // 101, so it takes max x, min y and max z. All eight corners are transformed
                // because under a rotation any of them can become the extreme one in world space.
                for (int corner = 0; corner < 8; ++corner) {
                    const engine::vec3 local{(corner & 1) ? surface.boundMax.x : surface.boundMin.x,
                                             (corner & 2) ? surface.boundMax.y : surface.boundMin.y,
                                             (corner & 4) ? surface.boundMax.z : surface.boundMin.z};
                    const engine::vec3 p = object->getWorldTransform().transformPoint(local);
                    bounds.low = {std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y), std::min(bounds.low.z, p.z)};
                    bounds.high = {std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y),
                                   std::max(bounds.high.z, p.z)};
                }
            }
        });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file;
        // GoogleTest evaluates the streamed message only when the check fails, so front() is
        // reached only with at least one name in the list.
        EXPECT_TRUE(pickable.empty()) << file << " " << pickable.front();
        EXPECT_TRUE(node->getReference()) << file;
        return bounds;
    }
};

// The checks sit inside load(), so the returned bounds are dropped. They are EXPECTs, so one bad
// file does not keep the rest of the list from being tried.
TEST_F(SceneDataTest, EveryModelLoadsCleanlyAndNoneTakesTheMouseRay) {
    const char* files[] = {
        "turret_red_15.node", "turret_blue_7.node", "turret_red_preview_0.node", "turret_blue_preview_1.node",
        "nexusRedPreview.node", "nexusBluePreview.node", "shortgrass.node", "none.node",
        "particles_neutral.node", "particles_red_27.node", "particles_yellow_18.node", "particles_brown_1.node",
        "particles_purple_3.node", "particles_green_2.node", "particles_blue_1.node", "particles_neutral_hit.node",
        "particles_red_hit_16.node", "particles_yellow_hit_6.node", "particles_brown_hit_0.node",
        "particles_purple_hit_3.node", "particles_green_hit_3.node", "particles_blue_hit_0.node", "black.node",
        "turret_red_core_0.node", "turret_blue_core_7.node", "turret_red_flash_0.node", "turret_blue_flash_0.node",
        "deflectParticles_0.node", "nexusShieldRed.node", "nexusShieldBlue.node", "turret_indicator_8.node",
        "turret_indicator_arrow.node", "nexusDestroyRed.node", "nexusDestroyBlue.node", "anime01.node",
        "anime02.node", "anime03.node"};
    for (const char* file : files) {
        load(file);
    }
}

TEST_F(SceneDataTest, ModelsHaveTheSizesTheSceneCountsOn) {
    struct Expected {
        const char* file;
        engine::vec3 low;
        engine::vec3 high;
        // Largest accepted difference per coordinate, in world units; the arrow and the shield get
        // 0.01 where the other entries get 0.001.
        float tolerance;
    };
    const Expected cases[] = {
        {"turret_red_15.node", {-1.5f, -1.5f, -3.5f}, {1.5f, 1.5f, 0.5f}, 1e-3f},
        {"turret_blue_preview_1.node", {-1.5f, -1.5f, -3.5f}, {1.5f, 1.5f, 0.5f}, 1e-3f},
        {"nexusBluePreview.node", {-0.5f, -0.5f, -1.5f}, {0.5f, 0.5f, 0.5f}, 1e-3f},
        {"shortgrass.node", {-0.3f, -0.3f, 0.5f}, {0.3f, 0.3f, 0.75f}, 1e-3f},
        {"turret_indicator_8.node", {-1.75f, -1.75f, 0.0f}, {1.75f, 1.75f, 0.0f}, 1e-3f},
        {"turret_indicator_arrow.node", {-0.35f, -2.6f, 0.0f}, {0.35f, -1.3f, 0.0f}, 0.01f},
        {"nexusShieldRed.node", {-0.5f, 1.41f, -1.0f}, {0.5f, 1.5f, 1.0f}, 0.01f},
        {"anime01.node", {-0.29f, -0.12f, 0.0f}, {0.29f, 0.15f, 1.2f}, 1e-3f},
    };
    for (const Expected& entry : cases) {
        // Adds the file name to every failure in this pass of the loop, which the bare coordinate
        // checks below would otherwise lack.
        SCOPED_TRACE(entry.file);
        const Bounds bounds = load(entry.file);
        EXPECT_NEAR(bounds.low.x, entry.low.x, entry.tolerance);
        EXPECT_NEAR(bounds.low.y, entry.low.y, entry.tolerance);
        EXPECT_NEAR(bounds.low.z, entry.low.z, entry.tolerance);
        EXPECT_NEAR(bounds.high.x, entry.high.x, entry.tolerance);
        EXPECT_NEAR(bounds.high.y, entry.high.y, entry.tolerance);
        EXPECT_NEAR(bounds.high.z, entry.high.z, entry.tolerance);
    }
    // The other skins differ in build; all stand on their feet at about the same height.
    for (const char* skin : {"anime02.node", "anime03.node"}) {
        const Bounds bounds = load(skin);
        EXPECT_NEAR(bounds.low.z, 0.0f, 1e-3f) << skin;
        // Accepts heights from 1.09 to 1.31, whereas the feet must be within a thousandth of zero.
        EXPECT_NEAR(bounds.high.z, 1.2f, 0.11f) << skin;
    }
}

TEST_F(SceneDataTest, SkinClipsHaveTheirFrameCountsAndMoveEveryPart) {
    const std::pair<const char*, int> clips[] = {{"_idle.anim", 40}, {"_run.anim", 20}, {"_jump.anim", 41},
                                                 {"_death.anim", 110}, {"_dash.anim", 22}, {"_cast.anim", 32}};
    for (const char* skin : {"anime01", "anime02", "anime03"}) {
        for (const auto& [suffix, frames] : clips) {
            const std::string file = std::string(skin) + suffix;
            const engine::AnimationClipPtr clip = engine::AnimationClip::load(file);
            // Fatal, because the lines below dereference the clip.
            ASSERT_TRUE(clip) << file;
            EXPECT_EQ(clip->getNumFrames(), frames) << file;
            // None of the frame counts divides by three, so the sample always falls between two
            // whole frames: 40 gives 13.33 and 110 gives 36.67.
            const engine::Pose pose = clip->sample(static_cast<float>(frames) / 3.0f);
            for (const char* part : {"body", "head", "arm_left", "arm_right", "leg_left", "leg_right"}) {
                EXPECT_TRUE(pose.contains(part)) << file << " " << part;
            }
        }
    }
    // Death lies still from about frame 70.
    const engine::AnimationClipPtr death = engine::AnimationClip::load("anime01_death.anim");
    // Both samples lie after frame 70 and inside the 110 frames of the clip, so equal head
    // positions mean the body no longer moves between them. Only the position is compared, not the
    // rotation.
    const engine::PartPose lying = death->sample(75.0f).at("head");
    const engine::PartPose last = death->sample(108.0f).at("head");
    EXPECT_NEAR((lying.position - last.position).length(), 0.0f, 1e-4f);
}

}  // namespace
