// The lobby's star field: 24,576 clones of a small node reference made and drawn in one headless
// frame, beside a loop that builds the same number of plain structs with the same transforms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_static.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "engine/world_intersection.h"

namespace {

constexpr int kStars = 24576;
constexpr int kStarsPerRing = 96;

engine::vec3 starPosition(int i) {
    return {static_cast<float>(i % kStarsPerRing), static_cast<float>(i / kStarsPerRing), 50.0f};
}

// The engine runs headless over the fixture data for the whole program.
class StarField {
  public:
    StarField() {
        engine::testing::startHeadless(std::string(BRACKWATER_FIXTURES_DIR) + "/data");
        prototype_ = engine::NodeReference::create("small_star.node");
        prototype_->setEnabled(false);
    }
    ~StarField() { engine::testing::stop(); }

    engine::NodePtr build() const {
        engine::NodePtr parent = engine::NodeDummy::create();
        for (int i = 0; i < kStars; ++i) {
            engine::NodePtr star = prototype_->clone();
            star->setEnabled(true);
            star->setWorldPosition(starPosition(i));
            star->setParent(parent);
        }
        return parent;
    }

  private:
    engine::NodeReferencePtr prototype_;
};

StarField& starField() {
    static StarField field;
    return field;
}

void BM_CloneStarFieldAndDrawAFrame(benchmark::State& state) {
    StarField& field = starField();
    for (auto _ : state) {
        engine::NodePtr parent = field.build();
        engine::testing::stepFrame();
        benchmark::DoNotOptimize(engine::testing::drawnSurfaces());
        state.PauseTiming();
        parent->deleteLater();
        engine::testing::stepFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_CloneStarFieldAndDrawAFrame)->Unit(benchmark::kMillisecond);

void BM_FrameOverStarField(benchmark::State& state) {
    StarField& field = starField();
    engine::NodePtr parent = field.build();
    for (auto _ : state) {
        // Moving the parent makes every star's world transform stale, as the lobby's turning does.
        parent->setRotation(engine::quat(engine::vec3(0, 0, 1), static_cast<float>(state.iterations())));
        engine::testing::stepFrame();
        benchmark::DoNotOptimize(engine::testing::drawnSurfaces());
    }
    parent->deleteLater();
    engine::testing::stepFrame();
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_FrameOverStarField)->Unit(benchmark::kMillisecond);

// The baseline: what the same stars cost as plain data.
struct PlainStar {
    engine::vec3 position;
    engine::quat rotation;
    engine::vec3 scale{1.0f};
    bool enabled = true;
    engine::mat4 world;
};

void BM_PlainStructs(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<PlainStar> stars;
        stars.reserve(kStars);
        for (int i = 0; i < kStars; ++i) {
            PlainStar& star = stars.emplace_back();
            star.position = starPosition(i);
            star.world = engine::mat4::compose(star.position, star.rotation, star.scale);
        }
        benchmark::DoNotOptimize(stars.data());
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_PlainStructs)->Unit(benchmark::kMillisecond);

// The editor's mouse ray: one world intersection with mask 1 over a 32 x 32 x 16 map of cubes
// while the stars are there but disabled, beside the same ray over a world of only the canvas.
// The ray passes over the disabled stars at once and opens only the subtrees whose cached box it
// meets before its nearest hit; the editor casts one each frame.
class EditorRayWorld {
  public:
    explicit EditorRayWorld(bool withMap) {
        // The engine runs from the star field's first use on.
        StarField& field = starField();
        canvas_ = engine::ObjectMeshStatic::create("unit_cube.mesh");
        canvas_->setWorldScale({32.0f, 32.0f, 0.01f});
        canvas_->setWorldPosition({0.0f, 0.0f, -0.005f});
        if (!withMap) {
            return;
        }
        stars_ = field.build();
        stars_->setEnabled(false);
        cubes_ = engine::NodeDummy::create();
        for (int layer = 0; layer < 16; ++layer) {
            for (int z = 0; z < 32; ++z) {
                for (int x = 0; x < 32; ++x) {
                    engine::ObjectMeshStaticPtr cube = engine::ObjectMeshStatic::create("unit_cube.mesh");
                    cube->setWorldPosition({x - 15.5f, z - 15.5f, layer + 0.5f});
                    cube->setParent(cubes_);
                }
            }
        }
    }
    ~EditorRayWorld() {
        for (const engine::NodePtr& node : {engine::NodePtr(canvas_), stars_, cubes_}) {
            if (node) {
                node->deleteLater();
            }
        }
        engine::testing::stepFrame();
    }

  private:
    engine::ObjectMeshStaticPtr canvas_;
    engine::NodePtr stars_;
    engine::NodePtr cubes_;
};

void castEditorRays(benchmark::State& state) {
    const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
    int ray = 0;
    for (auto _ : state) {
        // Down onto the map from the editor camera's height, a little further along each time.
        const float x = static_cast<float>(ray++ % 32) - 15.5f;
        benchmark::DoNotOptimize(
            engine::World::getIntersection({x, -20.0f, 40.0f}, {x, 10.0f, -5.0f}, 1, hit));
    }
}

void BM_EditorRayOverCanvasOnly(benchmark::State& state) {
    EditorRayWorld world(false);
    castEditorRays(state);
}
BENCHMARK(BM_EditorRayOverCanvasOnly)->Unit(benchmark::kMicrosecond);

void BM_EditorRayOverMapAndStars(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double canvasUs = 0.0;
    {
        EditorRayWorld canvasOnly(false);
        const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
        constexpr int kRays = 2000;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            benchmark::DoNotOptimize(
                engine::World::getIntersection({0.5f, -20.0f, 40.0f}, {0.5f, 10.0f, -5.0f}, 1, hit));
        }
        canvasUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRays;
    }
    EditorRayWorld world(true);
    const Clock::time_point start = Clock::now();
    castEditorRays(state);
    const double mapUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                         static_cast<double>(state.iterations());
    state.counters["canvas_only_us"] = canvasUs;
    state.counters["ratio"] = mapUs / canvasUs;
}
BENCHMARK(BM_EditorRayOverMapAndStars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
