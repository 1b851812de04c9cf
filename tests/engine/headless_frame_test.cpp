/*
 * Runs headless frames and compares the draws recorded for them with what the scene should
 * produce. One test edits a random scene and checks the surface count after each frame; the other
 * checks that old draws are dropped.
 */
#include <gtest/gtest.h>

#include "engine/event_connections.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "random_scene_support.h"
#include "scene_test_support.h"

namespace {

// Counts afresh from the whole node list, so it can catch a renderer that missed a change. An
// object under a disabled parent adds nothing, even if it is enabled itself.
int surfacesOfEnabledObjects() {
    int surfaces = 0;
    for (const auto& node : engine::World::getNodes()) {
        if (node->isObject() && node->isEnabledInHierarchy()) {
            surfaces += static_cast<const engine::Object&>(*node).getNumSurfaces();
        }
    }
    return surfaces;
}

using HeadlessFrameTest = SceneTest;

TEST_F(HeadlessFrameTest, DrawnSurfacesFollowEveryChangeOfTheScene) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    RandomScene scene(7);
    int changedCounts = 0;
    // No count can be -1, so the first frame is always taken as a change.
    int last = -1;
    for (int step = 0; step < 300; ++step) {
        // Some frames change nothing, some several things.
        for (int edit = scene.below(3); edit > 0; --edit) {
            scene.change();
        }
        engine::testing::stepFrame();
        const int expected = surfacesOfEnabledObjects();
        ASSERT_EQ(engine::testing::drawnSurfaces(), expected) << "step " << step;
        changedCounts += expected != last ? 1 : 0;
        last = expected;
    }
    // Guards against an idle test: if the edits hardly altered the count, the comparison above
    // would pass without proving anything.
    EXPECT_GT(changedCounts, 50);
}

// A long headless run must not keep every frame's draws: the recorder holds the last frame's.
TEST_F(HeadlessFrameTest, RecordedDrawsAreThoseOfTheLastFrame) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    engine::EventConnections connections;
    int frame = 0;
    engine::Render::getEventEndScreen().connect(connections, [&frame] {
        ++frame;
        // Frame n records n draws stamped with n. After three frames a recorder that kept
        // everything would hold 1 + 2 + 3 = 6 draws, while the last frame alone gives 3, all
        // stamped 3.
        for (int draw = 0; draw < frame; ++draw) {
            engine::Render::draw(engine::RenderDraw{nullptr, 0, frame, draw, draw + 1, 1});
        }
    });
    engine::testing::stepFrames(3);
    const auto& draws = engine::testing::recordedDraws();
    ASSERT_EQ(draws.size(), 3u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.call.baseVertex, 3);
    }
}

}  // namespace
