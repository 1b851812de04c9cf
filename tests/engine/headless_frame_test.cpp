#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "random_scene_support.h"
#include "scene_test_support.h"

namespace {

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
    EXPECT_GT(changedCounts, 50);
}

}  // namespace
