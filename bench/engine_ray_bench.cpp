// The editor's mouse ray over a map built as the voxel scene builds it: every voxel a root of its
// own with its cube under it, and a few dozen roots that move before every ray, as players and
// markers do in a match. Beside it, in the same run: the same ray over a world of only the canvas,
// and a walk over every node that tests each enabled object, which is what the ray cost before.
#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "engine/world_intersection.h"

namespace {

constexpr int kMovers = 48;

class VoxelRootWorld {
  public:
    explicit VoxelRootWorld(bool withMap) {
        engine::testing::startHeadless(std::string(BRACKWATER_FIXTURES_DIR) + "/data");
        canvas_ = engine::ObjectMeshStatic::create("unit_cube.mesh");
        canvas_->setWorldScale({32.0f, 32.0f, 0.01f});
        canvas_->setWorldPosition({0.0f, 0.0f, -0.005f});
        if (!withMap) {
            return;
        }
        for (int layer = 0; layer < 16; ++layer) {
            for (int z = 0; z < 32; ++z) {
                for (int x = 0; x < 32; ++x) {
                    engine::NodePtr voxel = engine::NodeDummy::create();
                    engine::ObjectMeshStaticPtr cube = engine::ObjectMeshStatic::create("unit_cube.mesh");
                    cube->setParent(voxel);
                    voxel->setWorldPosition({x - 15.5f, z - 15.5f, layer + 0.5f});
                }
            }
        }
        for (int i = 0; i < kMovers; ++i) {
            movers_.push_back(engine::ObjectMeshStatic::create("unit_cube.mesh"));
        }
    }
    ~VoxelRootWorld() { engine::testing::stop(); }

    void moveTheMovers(int frame) {
        for (int i = 0; i < kMovers; ++i) {
            movers_[static_cast<size_t>(i)]->setWorldPosition(
                {static_cast<float>((i * 7 + frame) % 32) - 15.5f, static_cast<float>(i % 32) - 15.5f,
                 17.0f});
        }
    }

  private:
    engine::ObjectMeshStaticPtr canvas_;
    std::vector<engine::ObjectMeshStaticPtr> movers_;
};

engine::vec3 rayStart(int ray) {
    return {static_cast<float>(ray % 32) - 15.5f, -20.0f, 40.0f};
}
engine::vec3 rayEnd(int ray) {
    return {static_cast<float>(ray % 32) - 15.5f, 10.0f, -5.0f};
}

void BM_RayOverCanvasOnly(benchmark::State& state) {
    VoxelRootWorld world(false);
    const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
    int ray = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::World::getIntersection(rayStart(ray), rayEnd(ray), 1, hit));
        ++ray;
    }
}
BENCHMARK(BM_RayOverCanvasOnly)->Unit(benchmark::kMicrosecond);

void BM_RayOverVoxelRootsWithMovers(benchmark::State& state) {
    VoxelRootWorld world(true);
    const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
    int ray = 0;
    for (auto _ : state) {
        world.moveTheMovers(ray);
        benchmark::DoNotOptimize(engine::World::getIntersection(rayStart(ray), rayEnd(ray), 1, hit));
        ++ray;
    }
}
BENCHMARK(BM_RayOverVoxelRootsWithMovers)->Unit(benchmark::kMicrosecond);

// The walk over every node, each enabled object's surfaces tested.
void BM_WalkOverEveryNode(benchmark::State& state) {
    VoxelRootWorld world(true);
    int ray = 0;
    for (auto _ : state) {
        world.moveTheMovers(ray);
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& node : engine::World::getNodes()) {
            if (!node->isObject() || !node->isEnabledInHierarchy()) {
                continue;
            }
            const auto& object = static_cast<const engine::Object&>(*node);
            engine::vec3 point;
            engine::vec3 normal;
            float distance = 0.0f;
            if (object.getSurfaceIntersection(rayStart(ray), rayEnd(ray), 0, point, normal, distance) &&
                distance < nearest) {
                nearest = distance;
            }
        }
        benchmark::DoNotOptimize(nearest);
        ++ray;
    }
}
BENCHMARK(BM_WalkOverEveryNode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
