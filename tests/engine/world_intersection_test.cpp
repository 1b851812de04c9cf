/*
 * Casts line segments through a small scene and checks which object is hit first, and where. The
 * fixture lines up three cubes along +x, and the tests disable, move or mask the nearest one to
 * see the hit pass to the next or change its point. Details of a hit go into a result object
 * shared by the casts of a test, so they must be read before the next cast overwrites them.
 */
#include <gtest/gtest.h>

#include "engine/node_dummy.h"
#include "engine/object_mesh_dynamic.h"
#include "engine/object_mesh_static.h"
#include "engine/world.h"
#include "scene_test_support.h"

namespace {

using engine::ObjectMeshStatic;
using engine::ObjectMeshStaticPtr;
using engine::vec3;
using engine::World;

class WorldIntersectionTest : public SceneTest {
  protected:
    // Cubes of edge 1 at x = 2, 4 and 6 on the ray from the origin along +x.
    void SetUp() override {
        SceneTest::SetUp();
        // SetUp is also called from inside a test, so cubes of an earlier call are dropped first.
        cubes_.clear();
        // Created out of order, so that the nearest cube is neither the first nor the last one
        // made.
        for (float x : {6.0f, 2.0f, 4.0f}) {
            ObjectMeshStaticPtr cube = ObjectMeshStatic::create("../data/unit_cube.mesh");
            cube->setWorldPosition(vec3(x, 0, 0));
            cubes_.push_back(cube);
        }
    }

    engine::ObjectPtr cast(int mask = 1) {
        return World::getIntersection(vec3(0, 0, 0), vec3(100, 0, 0), mask, hit_);
    }

    std::vector<ObjectMeshStaticPtr> cubes_;  // at 6, 2, 4
    engine::WorldIntersectionPtr hit_ = engine::WorldIntersection::create();
};

TEST_F(WorldIntersectionTest, NearestHitGivesObjectPointAndNormal) {
    EXPECT_EQ(cast(), cubes_[1]);
    // The cube centred at 2 has its near face at 2 - 0.5 = 1.5, with the normal pointing back
    // along the ray.
    EXPECT_NEAR(hit_->getPoint().x, 1.5f, 1e-5f);
    EXPECT_NEAR(hit_->getNormal().x, -1.0f, 1e-5f);
    EXPECT_EQ(hit_->getSurface(), 0);
}

TEST_F(WorldIntersectionTest, SkipsWhatIsDisabledNotIntersectableMaskedOrDeleted) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"disabled", [&] { cubes_[1]->setEnabled(false); }},
        {"parent disabled",
         [&] {
             engine::NodePtr parent = engine::NodeDummy::create();
             parent->setEnabled(false);
             // Keeps the cube in place, so only the parent's disabled state can make the ray skip
             // it.
             cubes_[1]->setWorldParent(parent);
         }},
        {"intersection off", [&] { cubes_[1]->setIntersection(false, 0); }},
        {"other mask", [&] { cubes_[1]->setIntersectionMask(2, 0); }},
        {"deleted",
         [&] {
             cubes_[1]->deleteLater();
             World::updateDeletions();
         }},
    };
    for (const Case& c : cases) {
        // Fresh cubes for each case keep one change from affecting the next. The lambdas look up
        // cubes_ when run, so they act on the new ones.
        SetUp();
        c.change();
        EXPECT_EQ(cast(), cubes_[2]) << c.what;
        EXPECT_NEAR(hit_->getPoint().x, 3.5f, 1e-5f) << c.what;
        TearDown();
    }
}

TEST_F(WorldIntersectionTest, FollowsScaleAndMissesOutsideTheSegment) {
    // The picking cube of a voxel is a little larger than its cell, so a top hit lands above it.
    cubes_[1]->setWorldScale(vec3(1.001f));
    cubes_[1]->setWorldPosition(vec3(2, 0, 0.5f));
    EXPECT_EQ(World::getIntersection(vec3(2, 0, 10), vec3(2, 0, -10), 1, hit_), cubes_[1]);
    // The top lies at 0.5 + 1.001 / 2 = 1.0005.
    EXPECT_NEAR(hit_->getPoint().z, 1.0005f, 1e-5f);

    // This segment ends at x = 1, before the first face at 1.5; the next passes beside the cubes,
    // and the last has an empty mask that matches nothing.
    EXPECT_FALSE(World::getIntersection(vec3(0, 0, 0), vec3(1, 0, 0), 1, hit_));  // too short
    EXPECT_FALSE(World::getIntersection(vec3(0, 5, 0), vec3(100, 5, 0), 1, hit_));
    EXPECT_FALSE(World::getIntersection(vec3(0, 0, 0), vec3(100, 0, 0), 0, hit_));
    // Without a result object the hit is still returned.
    EXPECT_EQ(World::getIntersection(vec3(0, 0, 0), vec3(100, 0, 0), 1, {}), cubes_[1]);
}

TEST_F(WorldIntersectionTest, GeneratedCylinderIsClosedAndStandsOnItsBase) {
    engine::MeshPtr mesh = engine::Mesh::create();
    ASSERT_EQ(mesh->addCylinderSurface("cylinder_surface", 3.75f, 0.125f, 1, 32), 0);
    const auto& surface = mesh->getSurface(0);
    EXPECT_NEAR(surface.boundMax.x, 3.75f, 1e-5f);
    // The base lies at z = 0, not centred on the origin, so the position of the object is where it
    // stands.
    EXPECT_NEAR(surface.boundMin.z, 0.0f, 1e-6f);
    EXPECT_NEAR(surface.boundMax.z, 0.125f, 1e-6f);

    auto pedestal = engine::ObjectMeshDynamic::create(mesh);
    // Moved to y = 20, clear of the cubes on the x axis.
    pedestal->setWorldPosition(vec3(0, 20, 0));
    // Down the axis onto the top cap, and sideways onto the wall.
    EXPECT_EQ(World::getIntersection(vec3(0, 20, 5), vec3(0, 20, -5), 1, hit_), pedestal);
    EXPECT_NEAR(hit_->getPoint().z, 0.125f, 1e-5f);
    EXPECT_NEAR(hit_->getNormal().z, 1.0f, 1e-5f);
    // Height 0.06 is between base and top, so the ray meets the wall on the +x side first.
    EXPECT_EQ(World::getIntersection(vec3(10, 20, 0.06f), vec3(-10, 20, 0.06f), 1, hit_), pedestal);
    // The wall is made of flat faces that can lie slightly inside the radius, hence the wider
    // tolerance.
    EXPECT_NEAR(hit_->getPoint().x, 3.75f, 0.02f);
}

}  // namespace
