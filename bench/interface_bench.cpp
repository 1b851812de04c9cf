// CPU time of one interface frame in the headless engine: the interface's update (its GUI frame)
// and the end-of-screen draw into the render recorder, for the lobby, beside an empty GUI frame
// through the same back end in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_interface.h"
#include "imgui_interface.h"
#include "skill_record.h"

namespace {

// The lobby with GAME FOUND over it, nine skins and 40 cards, for the whole run.
struct Lobby {
    Lobby() {
        ImguiInterface& interface = *bench.interface;
        interface.setScreen(ImguiInterface::kLobbyScreen);
        interface.setWebStatus(ImguiInterface::kFoundGameStatus);
        for (int i = 0; i < 9; ++i) {
            interface.addSkin("anime0" + std::to_string(i % 3 + 1));
        }
        for (int i = 0; i < 40; ++i) {
            interface.addOwnedSkill(SkillRecord::make(i % 16, i % 6, i % 5, i % 3));
        }
    }

    BenchInterface bench{"interface_bench"};
};

Lobby& lobby() {
    static Lobby instance;
    return instance;
}

void BM_EmptyGuiFrame(benchmark::State& state) {
    lobby();
    for (auto _ : state) {
        BenchInterface::emptyFrame();
    }
}
BENCHMARK(BM_EmptyGuiFrame);

// The lobby with GAME FOUND over it and the grid of the tab given.
void BM_LobbyFrame(benchmark::State& state) {
    ImguiInterface& interface = *lobby().bench.interface;
    interface.tabCallback(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        interface.update(16);
        BenchInterface::drawAndForget();
    }
    state.SetLabel(state.range(0) == 0 ? "9 skins" : "40 cards");
}
BENCHMARK(BM_LobbyFrame)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
