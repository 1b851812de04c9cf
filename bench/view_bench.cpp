// A headless lobby frame of the whole program (the View's frame, the interface's GUI frame and
// the engine frame over the 24,576 stars), beside an empty engine frame of the same run.
// One fog-of-war pass over the harbour map, beside a walk that only reads the same cells.
#include <benchmark/benchmark.h>

#include <chrono>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge.h"
#include "card_vocabulary.h"
#include "client_shell.h"
#include "empty_engine_frame.h"
#include "engine/engine.h"
#include "engine/node_dummy.h"
#include "engine/testing.h"
#include "fog_pass.h"
#include "lobby_scene.h"
#include "scene_assets.h"
#include "view.h"
#include "voxel_scene.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

BENCHMARK(emptyEngineFrame)->Unit(benchmark::kMicrosecond);

// The program started headless on the lobby screen from its run folder, stopped at the end.
class LobbyProgram {
  public:
    LobbyProgram() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(BRACKWATER_RUN_DIR);
        shell = std::make_unique<ClientShell>(Settings{});
        const std::vector<const char*> arguments{"brackwater", "--headless", "--data", BRACKWATER_DATA_DIR};
        if (!shell->start(static_cast<int>(arguments.size()), arguments.data()) ||
            !engine::Engine::get()->startLogic(&shell->getWorldLogic())) {
            return;
        }
        started = true;
        view()->getInterface().setScreen(View::kLobbyScreen);
        engine::testing::stepFrames(3, kFrameSeconds);
    }
    ~LobbyProgram() {
        shell->stop();
        std::filesystem::current_path(previous);
    }
    // Null when the program did not start.
    View* view() const { return started ? shell->getWorldLogic().getView() : nullptr; }

  private:
    std::filesystem::path previous;
    std::unique_ptr<ClientShell> shell;
    bool started = false;
};

void lobbyFrame(benchmark::State& state) {
    const LobbyProgram program;
    if (!program.view()) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        engine::testing::stepFrame(kFrameSeconds);
    }
}
BENCHMARK(lobbyFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a lobby scene that shows three animated skins and an opened hand of three
// cards, its characters made and animated by the View as the lobby's own are.
void lobbyFrameWithSkinsAndHand(benchmark::State& state) {
    const LobbyProgram program;
    if (!program.view()) {
        state.SkipWithError("the program did not start");
        return;
    }
    View& view = *program.view();
    SceneAssets assets;
    const CardVocabulary words;
    const LobbyScene::Skins skins{{"anime01", ""}, {"anime02", ""}, {"anime03", ""}};
    auto lobby = std::make_unique<LobbyScene>(assets, words, skins, view, view.getStarsParent(),
                                              engine::NodeDummy::create(), view.getLobbyCamera());
    lobby->openBooster("1_3_3_0_0_*2_4_4_1_1_*3_5_5_2_2_*");
    lobby->toggleCardHand();
    for (int i = 0; i < 100; ++i) {
        lobby->update(16);
    }
    for (auto _ : state) {
        lobby->update(16);
        engine::testing::stepFrame(kFrameSeconds);
    }
    lobby.reset();
}
BENCHMARK(lobbyFrameWithSkinsAndHand)->Unit(benchmark::kMicrosecond);

// The harbour map with five own-team sight sources spread over it.
struct FogBench {
    FogBench() {
        std::string error;
        map = bridge::createNamed("harbour", 32, 32, 1, std::string(BRACKWATER_SOURCE_DIR) + "/res", error);
        for (const Vec3i& cell :
             {Vec3i{8, 1, 8}, Vec3i{24, 1, 8}, Vec3i{16, 1, 16}, Vec3i{8, 1, 24}, Vec3i{24, 1, 24}}) {
            sources.push_back(map->gridToWorld(cell));
        }
        image = engine::Image::create();
        image->create2D(FogPass::kFine, FogPass::kFine * FogPass::kCoarse, engine::Image::FORMAT_RGBA8);
    }
    std::unique_ptr<bridge> map;
    std::vector<Vec3f> sources;
    engine::ImagePtr image;
    FogPass pass;
};

int readEveryCell(const bridge& map) {
    int empty = 0;
    for (int z = 0; z < FogPass::kCoarse; ++z) {
        for (int layer = 0; layer < FogPass::kCoarse; ++layer) {
            for (int x = 0; x < FogPass::kCoarse; ++x) {
                empty += map.isCellEmpty({x, layer, z}) ? 1 : 0;
            }
        }
    }
    return empty;
}

void fogReadWalk(benchmark::State& state) {
    FogBench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readEveryCell(*bench.map));
    }
}
BENCHMARK(fogReadWalk)->Unit(benchmark::kMicrosecond);

// Sight, upscale and fade, blur and the volume copy: what the fog thread does per pass. The
// counters give the read-only walk measured in the same run and the ratio of the two.
void fogPass(benchmark::State& state) {
    FogBench bench;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::int64_t passes = 0;
    for (auto _ : state) {
        bench.pass.computeCoarse(*bench.map, bench.sources);
        bench.pass.upscaleFogOfWar(66, *bench.image);
        bench.image->blur(1, 1.0f, 0);
        engine::ImagePtr copy = engine::Image::create(bench.image);
        copy->convertToType(engine::Image::IMAGE_3D);
        benchmark::DoNotOptimize(copy->getPixels());
        ++passes;
    }
    const double passUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / passes;
    constexpr int kWalks = 200;
    const Clock::time_point walkStart = Clock::now();
    for (int i = 0; i < kWalks; ++i) {
        benchmark::DoNotOptimize(readEveryCell(*bench.map));
    }
    const double walkUs =
        std::chrono::duration<double, std::micro>(Clock::now() - walkStart).count() / kWalks;
    state.counters["walk_us"] = walkUs;
    state.counters["pass_per_walk"] = passUs / walkUs;
}
BENCHMARK(fogPass)->Unit(benchmark::kMillisecond);

// A full match as the server describes it: 10 characters on three skins, 8 towers, 4 cores,
// two nexus (with shields once the cores are counted) and 200 shots that stay in the air.
std::string fullMatchDatagram() {
    std::string datagram;
    const char* skins[] = {"anime01", "anime02", "anime03"};
    for (int i = 0; i < 10; ++i) {
        datagram += "xplayer" + std::to_string(i) + "_" + std::to_string(1 + i % 2) + "_1_." +
                    std::to_string(i * 20 - 100) + "_10_" + std::to_string(i * 15 - 70) + "_" +
                    std::to_string(i * 36) + "_-1_0_0_0_" + (i % 3 == 0 ? "true_r" : "false_x") + "_x_" +
                    skins[i % 3] + "_1_100/100/100/80/100/40/_*";
    }
    for (int i = 0; i < 8; ++i) {
        datagram += "xtower" + std::to_string(i) + "_" + std::to_string(1 + i % 2) + "_3_." +
                    std::to_string(i * 30 - 120) + "_40_" + std::to_string(i % 2 ? 120 : -120) +
                    "_false_none_1_0/0/500/500/_*";
    }
    for (int i = 0; i < 4; ++i) {
        datagram += "xcore" + std::to_string(i) + "_" + std::to_string(1 + i % 2) + "_4_." +
                    std::to_string(i * 40 - 60) + "_20_0_none_turretRedCore_1_0/0/_*";
    }
    datagram += "xnexusR_1_6_.0_20_-140_none_1_0/0/900/900/_*xnexusB_2_6_.0_20_140_none_1_0/0/900/900/_*";
    const char* effects[] = {"particlesRed", "particlesBlue", "particlesGreen", "particlesNeutral"};
    for (int i = 0; i < 200; ++i) {
        datagram += "xshot" + std::to_string(i) + "_" + std::to_string(1 + i % 2) + "_2_." +
                    std::to_string(i % 20 * 10 - 100) + "_15_" + std::to_string(i / 20 * 10 - 50) +
                    "_0_0_false_false_false_" + std::to_string(i % 360) + "_0_100000_" + effects[i % 4] +
                    "_1_0_false_1_*";
    }
    return datagram;
}

// Locks every entity and reads its position: the least a frame's walk can do.
float lockAndReadEveryEntity(Game& game) {
    float sum = 0.0f;
    for (int i = 0; EntityClient* entity = game.getEntity(i); ++i) {
        const std::lock_guard<std::mutex> guard(entity->getLock());
        sum += entity->getPosition().x;
    }
    return sum;
}

// One steady-state frame of the entity scene and the objective indicator over the full match.
// The counters give the lock-and-read walk measured in the same run and the ratio of the two.
void frameSync(benchmark::State& state) {
    const LobbyProgram program;
    if (!program.view()) {
        state.SkipWithError("the program did not start");
        return;
    }
    View& view = *program.view();
    view.getGame().serverInput(fullMatchDatagram());
    for (int i = 0; i < 30; ++i) {
        view.getEntityScene().syncEntities(16);
        engine::testing::stepFrame(kFrameSeconds);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        view.getEntityScene().syncEntities(16);
        view.getObjectiveIndicator().updateTargetIndicator();
        ++frames;
    }
    const double syncUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
    constexpr int kWalks = 2000;
    const Clock::time_point walkStart = Clock::now();
    for (int i = 0; i < kWalks; ++i) {
        benchmark::DoNotOptimize(lockAndReadEveryEntity(view.getGame()));
    }
    const double walkUs = std::chrono::duration<double, std::micro>(Clock::now() - walkStart).count() / kWalks;
    state.counters["entities"] = static_cast<double>(view.getEntityScene().getEntityMarkers().size());
    state.counters["walk_us"] = walkUs;
    state.counters["sync_per_walk"] = syncUs / walkUs;
}
BENCHMARK(frameSync)->Unit(benchmark::kMicrosecond);

// A 32 x 32 x 16 map: grass on the bottom layer, stone above.
constexpr int kDrainLayers = 16;

void queueMapBatch(VoxelScene& voxels) {
    for (int layer = 0; layer < kDrainLayers; ++layer) {
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                voxels.queueVoxel(VoxelRecord{0, 0, layer == 0 ? 1 : 0, 0, 1}, Vec3i{x, layer, z});
            }
        }
    }
}

// Draining the batch into voxel nodes (each replacing the last drain's node). The counters give
// making as many plain static meshes (and dropping them again), and the ratio of the two.
void mapDrain(benchmark::State& state) {
    const LobbyProgram program;
    if (!program.view()) {
        state.SkipWithError("the program did not start");
        return;
    }
    VoxelScene& voxels = program.view()->getVoxelScene();
    using Clock = std::chrono::steady_clock;
    double drainUs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        queueMapBatch(voxels);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        voxels.drainQueue();
        drainUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.PauseTiming();
        engine::testing::stepFrame(kFrameSeconds);
        state.ResumeTiming();
    }
    constexpr int kCubes = 32 * 32 * kDrainLayers;
    constexpr int kRounds = 5;
    double plainUs = 0.0;
    std::vector<engine::ObjectMeshStaticPtr> cubes;
    cubes.reserve(kCubes);
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kCubes; ++i) {
            cubes.push_back(engine::ObjectMeshStatic::create(VoxelScene::kCubeMesh));
        }
        for (const engine::ObjectMeshStaticPtr& cube : cubes) {
            cube->deleteLater();
        }
        plainUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        cubes.clear();
        engine::testing::stepFrame(kFrameSeconds);
    }
    plainUs /= kRounds;
    state.counters["plain_meshes_us"] = plainUs;
    state.counters["drain_per_plain"] = drainUs / static_cast<double>(state.iterations()) / plainUs;
}
BENCHMARK(mapDrain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
