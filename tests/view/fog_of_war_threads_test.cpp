/*
 * Runs the fog of war with its worker thread against a real map. The main thread publishes a
 * snapshot of match state, viewers and map layers; the worker turns it into a coarse visibility
 * grid and an image, which the main thread then puts on the material. Because the worker's timing
 * varies, tests that need an image keep feeding frames until one arrives or a deadline passes. The
 * single-step fade is tested on the grid the worker has published.
 */
#include "fog_of_war.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bridge.h"
#include "engine/materials.h"
#include "engine/scene_test_support.h"

namespace {

using namespace std::chrono_literals;
using FogClock = std::chrono::steady_clock;

class FogOfWarThreads : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
        std::string error;
        map = bridge::create(32, 32, 1, std::string(BRACKWATER_FIXTURES_DIR) + "/res", error);
        ASSERT_TRUE(map) << error;
        volume = engine::ObjectVolumeBox::create(engine::vec3(32.0f));
        volume->setEnabled(false);
        material = engine::Materials::findMaterialByPath("fog_of_war.mat");
        ASSERT_TRUE(material);
        fog = std::make_unique<FogOfWar>(volume, material, map->getTables(), 32, 32, 1);
    }
    void TearDown() override {
        // The fog goes first, while the map, volume and material it was built from still exist and
        // before the base class tears down the scene.
        fog.reset();
        SceneTest::TearDown();
    }

    // One main-thread frame of a running match: the snapshot, then the image onto the material.
    void frame(bool matchRunning, const Vec3f& source) {
        // Viewers are pairs of position and team. With 1 as the own team, the second viewer must
        // not clear the cells around it.
        fog->publishSnapshot(1, matchRunning, {{source, 1}, {{-12.0f, 0.0f, -12.0f}, 2}}, map->getLayers());
        fog->applyFogOfWarImage();
    }

    std::unique_ptr<bridge> map;
    engine::ObjectVolumeBoxPtr volume;
    engine::MaterialPtr material;
    std::unique_ptr<FogOfWar> fog;
};

TEST_F(FogOfWarThreads, AThreadWaitingForTheMatchIsJoinedAtOnceWhenTheFogGoes) {
    EXPECT_FALSE(fog->isEnabled());
    fog->initFogOfWar();
    // The repeated call must leave the fog enabled and its thread running.
    fog->initFogOfWar();
    EXPECT_TRUE(fog->isEnabled());
    EXPECT_TRUE(fog->isThreadRunning());
    EXPECT_EQ(volume->getMaterial(0), material);
    // No snapshot has been published, so this pause gives the thread time to reach its wait for a
    // match before it is destroyed.
    std::this_thread::sleep_for(20ms);
    const FogClock::time_point start = FogClock::now();
    fog.reset();
    EXPECT_LT(FogClock::now() - start, 1s);
}

TEST_F(FogOfWarThreads, AMatchThatChangesTheMapEveryFrameGetsImagesOfWhatTheOwnTeamSees) {
    fog->initFogOfWar();
    VoxelRecord block;
    block.tx1 = 1;
    block.material = 1;
    const Vec3f centre = map->gridToWorld({16, 0, 16});
    const Vec3f source{centre.x, centre.y - 0.5f, centre.z};
    const FogClock::time_point deadline = FogClock::now() + 20s;
    int frames = 0;
    // Thirty frames keep the map changing even if four images come early; the deadline ends the
    // loop if the thread stalls.
    while ((fog->publishedImages() < 4 || frames < 30) && FogClock::now() < deadline) {
        // A voxel appears and another goes on every frame, as the server's changes arrive.
        const int x = frames % 32;
        map->createVoxel({x, 6, 2}, block, true);
        // An empty record clears the cell. The voxel set at x = 0 in frame 0 goes in frame 16,
        // when (16 + 16) % 32 is 0, so it lasts 16 frames.
        map->createVoxel({(x + 16) % 32, 6, 2}, VoxelRecord{}, true);
        frame(true, source);
        ++frames;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_GE(fog->publishedImages(), 4);
    const std::vector<int> coarse = fog->publishedCoarse();
    ASSERT_EQ(coarse.size(), 32u * 32u * 32u);
    // In the coarse grid 0 means seen and 255 fogged.
    EXPECT_EQ(coarse[FogPass::coarseIndex(16, 0, 16)], 0);
    EXPECT_EQ(coarse[FogPass::coarseIndex(18, 1, 15)], 0);
    // Far from the own source, and beside the other team's, it stays fogged.
    EXPECT_EQ(coarse[FogPass::coarseIndex(2, 0, 30)], 255);
    EXPECT_EQ(coarse[FogPass::coarseIndex(4, 0, 4)], 255);
    ASSERT_TRUE(material->getTextureImage(0));
    EXPECT_EQ(material->getTextureImage(0)->getType(), engine::Image::IMAGE_3D);
    EXPECT_EQ(material->getTextureImage(0)->getDepth(), 32);
}

TEST_F(FogOfWarThreads, TheThreadPausesWhileNoMatchRuns) {
    fog->initFogOfWar();
    for (int i = 0; i < 10; ++i) {
        frame(false, {});
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(fog->publishedImages(), 0);
    const FogClock::time_point deadline = FogClock::now() + 3s;
    while (fog->publishedImages() == 0 && FogClock::now() < deadline) {
        frame(true, {});
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GT(fog->publishedImages(), 0);
}

TEST_F(FogOfWarThreads, TheSingleStepPassFadesThePublishedCoarseGridOntoTheMaterial) {
    fog->initFogOfWar();
    const Vec3f centre = map->gridToWorld({16, 0, 16});
    const FogClock::time_point deadline = FogClock::now() + 3s;
    while (fog->publishedImages() == 0 && FogClock::now() < deadline) {
        frame(true, {centre.x, centre.y - 0.5f, centre.z});
        std::this_thread::sleep_for(5ms);
    }
    const std::vector<int> coarse = fog->publishedCoarse();
    ASSERT_EQ(coarse.size(), 32u * 32u * 32u);
    // Measured beyond sight, though within the twelve cells the thread looks at.
    ASSERT_EQ(coarse[FogPass::coarseIndex(27, 0, 27)], 255);
    ASSERT_EQ(coarse[FogPass::coarseIndex(16, 0, 16)], 0);
    // Beyond sight the fog comes in at 10 per 100 ms; a seen cell stays clear.
    for (const int expected : {10, 20}) {
        fog->setFogOfWar(100);
        const engine::ImagePtr image = material->getTextureImage(0);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getType(), engine::Image::IMAGE_3D);
        ASSERT_EQ(image->getWidth(), 32);
        ASSERT_EQ(image->getDepth(), 32);
        // Pixels are addressed by x, z and then layer. The fade keeps its state between calls, so
        // alpha here goes from 0 to 10 to 20.
        EXPECT_EQ(image->get3D(27, 27, 0).a, expected);
        EXPECT_EQ(image->get3D(16, 16, 0).a, 0);
    }
}

}  // namespace
