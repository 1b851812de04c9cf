// Frames per second of the sdl backend at 1280 x 720, through the whole engine frame: the
// lobby's star field of node-reference clones and a 32 x 32 x 16 voxel map of cubes, each
// beside an empty frame measured in the same run. Needs a display (Xvfb with Mesa's
// llvmpipe will do).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game.h"
#include "engine/materials.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_static.h"
#include "engine/player_spectator.h"
#include "engine/sdl/sdl_engine_backend.h"
#include "engine/world.h"

namespace {

using namespace engine;

constexpr int kStars = 24576;
constexpr int kMapWidth = 32;
constexpr int kMapDepth = 32;
constexpr int kMapLayers = 16;
constexpr double kFrameSeconds = 1.0 / 60.0;

const std::string kFixtures = std::string(BRACKWATER_FIXTURES_DIR) + "/sdl";

void startEngine() {
    if (Engine::isInitialized()) {
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* argv[] = {"render_bench", "--data", kFixtures.c_str()};
    if (!Engine::init(3, argv)) {
        std::fprintf(stderr, "the sdl backend did not start\n");
        std::exit(1);
    }
    // Measure the renderer, not the display's refresh.
    static_cast<sdl::SdlEngineBackend&>(Engine::get()->getBackend()).devices().window().setSwapInterval(0);
}

// A fresh world with a camera over the origin looking down at it.
PlayerSpectatorPtr freshScene() {
    startEngine();
    World::clear();
    World::updateDeletions();
    const PlayerSpectatorPtr camera = PlayerSpectator::create();
    camera->setWorldPosition({0, -30, 40});
    camera->setViewDirection({0, 30, -40});
    Game::setPlayer(camera);
    return camera;
}

void runFrames(benchmark::State& state) {
    for (auto _ : state) {
        Engine::get()->runFrame(kFrameSeconds);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
    const PlayerSpectatorPtr camera = freshScene();
    runFrames(state);
}

void BM_StarField(benchmark::State& state) {
    const PlayerSpectatorPtr camera = freshScene();
    const NodeReferencePtr star = NodeReference::create("star.node");
    star->setEnabled(false);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::vector<NodePtr> stars;
    stars.reserve(kStars);
    for (int i = 0; i < kStars; ++i) {
        NodePtr clone = star->clone();
        clone->setEnabled(true);
        clone->setWorldPosition({spread(random) * 60.0f, spread(random) * 40.0f, spread(random) * 20.0f});
        stars.push_back(std::move(clone));
    }
    runFrames(state);
    state.counters["objects"] = kStars;
}

void BM_VoxelMap(benchmark::State& state) {
    const PlayerSpectatorPtr camera = freshScene();
    const MaterialPtr stone = Materials::findMaterialByPath("stone.mat");
    std::vector<ObjectMeshStaticPtr> cubes;
    for (int layer = 0; layer < kMapLayers; ++layer) {
        for (int row = 0; row < kMapDepth; ++row) {
            for (int column = 0; column < kMapWidth; ++column) {
                ObjectMeshStaticPtr cube = ObjectMeshStatic::create("cube.mesh");
                cube->setMaterial(stone, 0);
                cube->setWorldPosition({column - 15.5f, row - 15.5f, layer - 15.5f});
                cubes.push_back(std::move(cube));
            }
        }
    }
    runFrames(state);
    state.counters["objects"] = static_cast<double>(cubes.size());
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StarField)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VoxelMap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
