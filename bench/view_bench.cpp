// A headless lobby frame of the whole program (the View's frame, the interface's GUI frame and
// the engine frame over the 24,576 stars), beside an empty engine frame of the same run.
// One fog-of-war pass over the harbour map, beside a walk that only reads the same cells.
#include <benchmark/benchmark.h>

#include <chrono>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "card_vocabulary.h"
#include "client_shell.h"
#include "engine/engine.h"
#include "engine/node_dummy.h"
#include "engine/testing.h"
#include "fog_pass.h"
#include "lobby_scene.h"
#include "scene_assets.h"
#include "view.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

void emptyEngineFrame(benchmark::State& state) {
    engine::testing::startHeadless(BRACKWATER_DATA_DIR);
    for (auto _ : state) {
        engine::testing::stepFrame(kFrameSeconds);
    }
    engine::testing::stop();
}
BENCHMARK(emptyEngineFrame)->Unit(benchmark::kMicrosecond);

// The program started headless on the lobby screen; null when it did not start.
std::unique_ptr<ClientShell> startProgramInLobby() {
    auto shell = std::make_unique<ClientShell>(Settings{});
    const std::vector<const char*> arguments{"brackwater", "--headless", "--data", BRACKWATER_DATA_DIR};
    if (!shell->start(static_cast<int>(arguments.size()), arguments.data()) ||
        !engine::Engine::get()->startLogic(&shell->getWorldLogic())) {
        return nullptr;
    }
    shell->getWorldLogic().getView()->getInterface().setScreen(View::kLobbyScreen);
    engine::testing::stepFrames(3, kFrameSeconds);
    return shell;
}

void lobbyFrame(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(BRACKWATER_RUN_DIR);
    std::unique_ptr<ClientShell> shell = startProgramInLobby();
    if (!shell) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        engine::testing::stepFrame(kFrameSeconds);
    }
    shell->stop();
    std::filesystem::current_path(previous);
}
BENCHMARK(lobbyFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a lobby scene that shows three animated skins and an opened hand of three
// cards, its characters made and animated by the View as the lobby's own are.
void lobbyFrameWithSkinsAndHand(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(BRACKWATER_RUN_DIR);
    std::unique_ptr<ClientShell> shell = startProgramInLobby();
    if (!shell) {
        state.SkipWithError("the program did not start");
        return;
    }
    View& view = *shell->getWorldLogic().getView();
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
    shell->stop();
    std::filesystem::current_path(previous);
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

}  // namespace

BENCHMARK_MAIN();
