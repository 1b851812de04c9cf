// The whole client, headless: start to the end of the first frame through the shell, beside an
// engine start with an empty world logic; and one frame of a full match against the in-process
// stand-in game server, beside an empty engine frame and the same frame without the datagram.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client_shell.h"
#include "empty_engine_frame.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "engine/world_logic.h"
#include "game_server_peer.h"
#include "match_datagrams.h"
#include "view.h"
#include "voxel_record.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
const std::vector<const char*> kArguments{"brackwater", "--headless", "--data", BRACKWATER_DATA_DIR};

// Kilobytes of a "/proc/self/status" line such as "VmHWM:"; 0 when it is not there.
double statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size()));
        }
    }
    return 0.0;
}

// Runs in the program's run folder (igs.cfg, res/) and goes back afterwards.
class RunFolder {
  public:
    RunFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(BRACKWATER_RUN_DIR); }
    ~RunFolder() { std::filesystem::current_path(previous); }

  private:
    std::filesystem::path previous;
};

void engineStartWithEmptyLogic(benchmark::State& state) {
    const RunFolder folder;
    engine::WorldLogic empty;
    for (auto _ : state) {
        if (!engine::testing::startHeadless(BRACKWATER_DATA_DIR) || !engine::Engine::get()->startLogic(&empty)) {
            state.SkipWithError("the engine did not start");
            return;
        }
        engine::testing::stepFrame(kFrameSeconds);
        state.PauseTiming();
        engine::testing::stop();
        state.ResumeTiming();
    }
}
BENCHMARK(engineStartWithEmptyLogic)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// The shell as main.cpp drives it: engine and world, the View with its tables and stars, Game,
// the interface with its font atlas and igs.cfg, the web thread; then the first frame.
void startToFirstFrame(benchmark::State& state) {
    const RunFolder folder;
    for (auto _ : state) {
        ClientShell shell{Settings{}};
        if (!shell.start(static_cast<int>(kArguments.size()), kArguments.data()) ||
            !engine::Engine::get()->startLogic(&shell.getWorldLogic()) || !shell.getWorldLogic().getView()) {
            state.SkipWithError("the program did not start");
            return;
        }
        engine::testing::stepFrame(kFrameSeconds);
        state.PauseTiming();
        shell.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(startToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

BENCHMARK(emptyEngineFrame)->Unit(benchmark::kMicrosecond);

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kLocalPlayer = "hero0";
constexpr int kMapSide = 32;
constexpr int kMapLayers = 16;

// A running match: the shell started against a stand-in server whose scenario ends the loading
// and keeps sending the full state each second (so its ping echoes carry the characters), a
// 32 x 32 x 16 map of textured cubes built, and the full state dispatched.
class RunningMatch {
  public:
    RunningMatch() : server(scenario()) {
        std::string error;
        if (!server.start(error)) {
            return;
        }
        Settings settings;
        settings.gameHost = "localhost";
        settings.gamePort = server.messagePort();
        shell = std::make_unique<ClientShell>(settings);
        if (!shell->start(static_cast<int>(kArguments.size()), kArguments.data()) ||
            !engine::Engine::get()->startLogic(&shell->getWorldLogic()) || !shell->getWorldLogic().getView()) {
            return;
        }
        View& view = *shell->getWorldLogic().getView();
        view.setUserName(kLocalPlayer);
        view.getInterface().setScreen(View::kMatchScreen);
        view.setConnectionKey(kKey);
        for (int frame = 0; frame < 600 && !view.isLoadingDone(); ++frame) {
            engine::testing::stepFrame(kFrameSeconds);
        }
        if (!view.isLoadingDone()) {
            return;
        }
        for (int layer = 0; layer < kMapLayers; ++layer) {
            for (int z = 0; z < kMapSide; ++z) {
                for (int x = 0; x < kMapSide; ++x) {
                    view.queueVoxel(VoxelRecord{0, 0, layer == 0 ? 1 : 0, 0, 1}, Vec3i{x, layer, z});
                }
            }
        }
        view.getGame().serverInput(MatchDatagrams::fullState());
        engine::testing::stepFrames(60, kFrameSeconds);
        loaded = true;
    }
    ~RunningMatch() {
        if (shell) {
            shell->stop();
        }
        server.shutDown();
    }
    // Null when the match did not come up.
    View* view() const { return loaded ? shell->getWorldLogic().getView() : nullptr; }

  private:
    static GameServerScenario scenario() {
        GameServerScenario match;
        match.key = kKey;
        match.steps.push_back({std::chrono::milliseconds(0), {}, GameServerScenario::Step::Action::send,
                               MatchDatagrams::loadingDone() + MatchDatagrams::clock(65000)});
        match.steps.push_back({std::chrono::milliseconds(0), std::chrono::milliseconds(1000),
                               GameServerScenario::Step::Action::send, MatchDatagrams::fullState()});
        return match;
    }

    const RunFolder folder;
    GameServerPeer server;
    std::unique_ptr<ClientShell> shell;
    bool loaded = false;
};

// The engine frame runs the world logic: View::update and View::updateInterface, then the
// engine's own frame. Not inlined, so that a profiler can collect the timed frame alone
// (valgrind --tool=callgrind --toggle-collect='*timedMatchFrame*').
[[gnu::noinline]] void timedMatchFrame(Game& game, const std::string* datagram) {
    if (datagram != nullptr) {
        game.serverInput(*datagram);
    }
    engine::testing::stepFrame(kFrameSeconds);
}

void matchFrame(benchmark::State& state, bool withDatagram) {
    const RunningMatch match;
    if (!match.view()) {
        state.SkipWithError("the match did not come up");
        return;
    }
    state.counters["peak_rss_mb"] = statusKilobytes("VmHWM:") / 1024.0;
    state.counters["rss_mb"] = statusKilobytes("VmRSS:") / 1024.0;
    state.counters["live_nodes"] = static_cast<double>(engine::testing::liveNodes().size());
    // Positions that move a little each frame, built before the timing.
    std::vector<std::string> datagrams;
    for (int i = 0; i < 64; ++i) {
        datagrams.push_back(MatchDatagrams::fullState(static_cast<float>(i) * 0.05f));
    }
    Game& game = match.view()->getGame();
    std::size_t next = 0;
    for (auto _ : state) {
        timedMatchFrame(game, withDatagram ? &datagrams[next] : nullptr);
        next = (next + 1) % datagrams.size();
    }
}
BENCHMARK_CAPTURE(matchFrame, withFullState, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(matchFrame, withoutDatagram, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
