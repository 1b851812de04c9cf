#include <gtest/gtest.h>

#include <limits>

#include "engine/world.h"
#include "random_scene_support.h"
#include "scene_test_support.h"

namespace {

using engine::vec3;
using engine::World;

struct Hit {
    const engine::Object* object = nullptr;
    vec3 point;
    vec3 normal;
    int surface = -1;
};

// Every live node in the world's order, the nearest hit kept: what the query must agree with.
Hit bruteForceHit(const vec3& p0, const vec3& p1, int mask) {
    Hit nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& node : World::getNodes()) {
        if (!node->isObject() || !node->isEnabledInHierarchy()) {
            continue;
        }
        const auto& object = static_cast<const engine::Object&>(*node);
        for (int surface = 0; surface < object.getNumSurfaces(); ++surface) {
            Hit hit{&object, {}, {}, surface};
            float distance = 0.0f;
            if (object.getIntersection(surface) && (object.getIntersectionMask(surface) & mask) != 0 &&
                object.getSurfaceIntersection(p0, p1, surface, hit.point, hit.normal, distance) &&
                distance < nearestDistance) {
                nearestDistance = distance;
                nearest = hit;
            }
        }
    }
    return nearest;
}

class RayCastTest : public SceneTest {
  protected:
    // Compares the query with the brute-force walk on rays that start and end anywhere, and on
    // rays along the grid lines, where hits on shared faces tie.
    // Returns how many rays hit something.
    int expectSameHits(RandomScene& scene, const char* when) {
        int hits = 0;
        const int masks[] = {1, 2, 3, ~0};
        for (int ray = 0; ray < 8; ++ray) {
            vec3 p0 = scene.gridPoint() * 2.0f + vec3(0.3f, -0.2f, 0.1f) * float(scene.below(3));
            vec3 p1 = scene.gridPoint() * 2.0f;
            if (ray % 2 == 0) {
                p0 = scene.gridPoint();
                p1 = p0;
                p0.x = -12.0f;
                p1.x = 12.0f;
            }
            const int mask = masks[scene.below(4)];
            const Hit expected = bruteForceHit(p0, p1, mask);
            engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
            const engine::ObjectPtr found = World::getIntersection(p0, p1, mask, hit);
            EXPECT_EQ(found.get(), expected.object) << when << ", ray " << ray;
            if (found && found.get() == expected.object) {
                ++hits;
                EXPECT_EQ(hit->getPoint(), expected.point) << when;
                EXPECT_EQ(hit->getNormal(), expected.normal) << when;
                EXPECT_EQ(hit->getSurface(), expected.surface) << when;
            }
        }
        return hits;
    }
};

TEST_F(RayCastTest, AgreesWithAWalkOverEveryNodeWhileTheSceneChanges) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SetUp();
        RandomScene scene(seed);
        int hits = 0;
        for (int step = 0; step < 200; ++step) {
            scene.change();
            const std::string when = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            hits += expectSameHits(scene, when.c_str());
            if (HasFailure()) {
                return;
            }
        }
        // The scenes must give the comparison something to find.
        EXPECT_GT(hits, 200) << "seed " << seed;
        TearDown();
    }
}

TEST_F(RayCastTest, EqualDistancesGoToTheEarliestNode) {
    // Two cubes in one place in a wide parent's index: the one made earlier wins, though the
    // other was moved since and is looked at first.
    engine::NodePtr wide = engine::NodeDummy::create();
    std::vector<engine::ObjectMeshStaticPtr> cubes;
    for (int i = 0; i < 20; ++i) {
        cubes.push_back(engine::ObjectMeshStatic::create("unit_cube.mesh"));
        cubes.back()->setParent(wide);
        cubes.back()->setPosition(vec3(10.0f + float(i), 0, 0));
    }
    engine::ObjectMeshStaticPtr early = cubes[3];
    EXPECT_EQ(World::getIntersection(vec3(0, 0, 0), vec3(100, 0, 0), 1, {}), cubes[0]);
    cubes[7]->setPosition(vec3(13, 0, 0));
    cubes[0]->setEnabled(false);
    cubes[1]->setEnabled(false);
    cubes[2]->setEnabled(false);
    EXPECT_EQ(World::getIntersection(vec3(0, 0, 0), vec3(100, 0, 0), 1, {}), early);
    EXPECT_EQ(bruteForceHit(vec3(0, 0, 0), vec3(100, 0, 0), 1).object, early.get());
}

}  // namespace
