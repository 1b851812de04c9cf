// CPU time of one interface frame in the headless engine: the interface's update (its GUI frame)
// and the end-of-screen draw into the render recorder, for the lobby, beside an empty GUI frame
// through the same back end in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render.h"
#include "engine/testing.h"
#include "imgui_impl_unigine.h"
#include "imgui_interface.h"
#include "skill_record.h"
#include "tests/ui/recording_interface_view.h"

namespace {

// One engine, one back end and one interface for the whole run, in a scratch run folder.
struct Lobby {
    Lobby() {
        folder = std::filesystem::temp_directory_path() / ("interface_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        if (!engine::testing::startHeadless(BRACKWATER_DATA_DIR)) {
            std::fprintf(stderr, "interface_bench: the headless engine did not start\n");
            std::exit(1);
        }
        interface = std::make_unique<ImguiInterface>(view);
        interface->setScreen(ImguiInterface::kLobbyScreen);
        interface->setWebStatus(ImguiInterface::kFoundGameStatus);
        for (int i = 0; i < 9; ++i) {
            interface->addSkin("anime0" + std::to_string(i % 3 + 1));
        }
        for (int i = 0; i < 40; ++i) {
            interface->addOwnedSkill(SkillRecord::make(i % 16, i % 6, i % 5, i % 3));
        }
    }
    ~Lobby() {
        interface.reset();
        engine::testing::stop();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    RecordingInterfaceView view;
    std::unique_ptr<ImguiInterface> interface;
};

Lobby& lobby() {
    static Lobby instance;
    return instance;
}

// The GUI's draw data drawn as the engine's end of screen does, into the recorder.
void drawAndForget() {
    ImGui_ImplUnigine_RenderDrawData();
    engine::Render::getRecorder().clear();
}

void BM_EmptyGuiFrame(benchmark::State& state) {
    lobby();
    for (auto _ : state) {
        ImGui_ImplUnigine_NewFrame();
        ImGui_ImplUnigine_Render();
        drawAndForget();
    }
}
BENCHMARK(BM_EmptyGuiFrame);

// The lobby with GAME FOUND over it and the grid of the tab given.
void BM_LobbyFrame(benchmark::State& state) {
    ImguiInterface& interface = *lobby().interface;
    interface.tabCallback(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        interface.update(16);
        drawAndForget();
    }
    state.SetLabel(state.range(0) == 0 ? "9 skins" : "40 cards");
}
BENCHMARK(BM_LobbyFrame)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
