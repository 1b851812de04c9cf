// A headless lobby frame of the whole program (the View's frame, the interface's GUI frame and
// the engine frame over the 24,576 stars), beside an empty engine frame of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "client_shell.h"
#include "engine/engine.h"
#include "engine/testing.h"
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

void lobbyFrame(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(BRACKWATER_RUN_DIR);
    auto shell = std::make_unique<ClientShell>(Settings{});
    const std::vector<const char*> arguments{"brackwater", "--headless", "--data", BRACKWATER_DATA_DIR};
    if (!shell->start(static_cast<int>(arguments.size()), arguments.data()) ||
        !engine::Engine::get()->startLogic(&shell->getWorldLogic())) {
        state.SkipWithError("the program did not start");
        return;
    }
    shell->getWorldLogic().getView()->getInterface().setScreen(View::kLobbyScreen);
    engine::testing::stepFrames(3, kFrameSeconds);
    for (auto _ : state) {
        engine::testing::stepFrame(kFrameSeconds);
    }
    shell->stop();
    std::filesystem::current_path(previous);
}
BENCHMARK(lobbyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
