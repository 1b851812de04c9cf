// CPU time of one interface frame of a busy match in the headless engine (new frame, the match
// screen, render and the end-of-screen draw), beside an empty GUI frame in the same run, and the
// allocations of a minimap frame after the first.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_interface.h"
#include "imgui_impl_unigine.h"
#include "imgui_interface.h"
#include "imgui_minimap.h"
#include "interface_sizing.h"
#include "skill_record.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// The replacements stay out of line: inlined into their callers, the compiler pairs the malloc
// inside one with the operator delete of the other and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

EntityMarker marker(const std::string& name, int type, int index, bool enemy) {
    EntityMarker m;
    m.type = type;
    m.name = name;
    m.mapX = static_cast<float>(index % 9) / 20.0f - 0.2f;
    m.mapZ = static_cast<float>(index % 7) / 16.0f - 0.2f;
    m.screenX = 200.0f + static_cast<float>(index) * 60.0f;
    m.screenY = 200.0f + static_cast<float>(index % 5) * 120.0f;
    m.health = 0.6f;
    m.second = 0.3f;
    m.enemy = enemy;
    return m;
}

// Every column filled on alternating layers, so every cell also draws its four edges.
void fillMap(const std::function<void(int x, int y, int z, int kind)>& setCell) {
    for (int x = 0; x < 32; ++x) {
        for (int z = 0; z < 32; ++z) {
            setCell(x, (x + z) % 2, z, (x * 3 + z) % 9);
        }
    }
}

// The match screen of a busy match for the whole run.
struct Match {
    Match() {
        ImguiInterface& interface = *bench.interface;
        RecordingInterfaceView& view = bench.view;
        interface.setScreen(ImguiInterface::kMatchScreen);
        view.sceneBuilt = true;
        // The scoreboard shows while BACK is held.
        view.gamePadBackPressed = true;
        int index = 0;
        const auto add = [&](const char* kind, int type, int count) {
            for (int i = 0; i < count; ++i, ++index) {
                view.entityMarkers.push_back(marker(kind + std::to_string(i), type, index, i % 2 == 1));
            }
        };
        add("character", 1, 10);
        add("tower", 3, 8);
        add("core", 4, 4);
        add("nexus", 6, 2);
        view.localEntityMarker = view.entityMarkers[0];
        std::vector<ScoreboardRow> rows;
        for (int i = 0; i < 16; ++i) {
            rows.push_back({"player" + std::to_string(i), i % 2 + 1, std::to_string(i), "2", std::to_string(i * 10)});
        }
        interface.setScoreboard(rows);
        for (int key = 0; key < 200; ++key) {
            interface.addChatMessage(1, key % 2 + 1, "player" + std::to_string(key % 16),
                                     "a chat line of a few words, number " + std::to_string(key), key, key, key % 3);
        }
        for (int slot = 0; slot < 3; ++slot) {
            interface.serverEquipSkill(slot, SkillRecord::make(slot + 4, slot, slot, 1));
        }
        fillMap([&interface](int x, int y, int z, int kind) { interface.setMinimapCell(x, y, z, kind); });
    }

    BenchInterface bench{"hud_bench"};
};

Match& match() {
    static Match instance;
    return instance;
}

double cpuMicroseconds(const std::function<void()>& work, int repeats) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < repeats; ++i) {
        work();
    }
    return static_cast<double>(std::clock() - start) * 1e6 / CLOCKS_PER_SEC / repeats;
}

void BM_EmptyGuiFrame(benchmark::State& state) {
    match();
    for (auto _ : state) {
        BenchInterface::emptyFrame();
    }
}
BENCHMARK(BM_EmptyGuiFrame);

// Scoreboard of 16, 200 chat lines, a full map with edges, 24 markers with overlays, nine cooldowns.
void BM_MatchFrame(benchmark::State& state) {
    ImguiInterface& interface = *match().bench.interface;
    const auto matchFrame = [&interface] {
        // The cooldowns come back every frame, as the server keeps sending them.
        interface.setSkillCooldowns({3000, 1500, 800, 0, 200, 0, 2500, 900, 4000});
        interface.update(16);
        BenchInterface::drawAndForget();
    };
    const double empty = cpuMicroseconds(BenchInterface::emptyFrame, 200);
    const double full = cpuMicroseconds(matchFrame, 200);
    for (auto _ : state) {
        matchFrame();
    }
    state.counters["empty_cpu_us"] = empty;
    state.counters["match_cpu_us"] = full;
    state.counters["ratio"] = full / empty;
}
BENCHMARK(BM_MatchFrame)->MeasureProcessCPUTime()->UseRealTime();

// Allocations of one minimap frame once the first has grown the GUI's buffers.
void BM_MinimapFrame(benchmark::State& state) {
    BenchInterface& shared = match().bench;
    InterfaceSizing sizing;
    const auto minimap = std::make_unique<ImguiMinimap>(shared.view, sizing);
    fillMap([&minimap](int x, int y, int z, int kind) { minimap->setCell(x, y, z, kind); });
    long renderAllocations = 0;
    for (auto _ : state) {
        ImGui_ImplUnigine_NewFrame();
        const long before = allocations.load();
        minimap->render("##bench.minimap", 0.0f, 0.0f, 256.0f, 256.0f);
        renderAllocations = allocations.load() - before;
        ImGui_ImplUnigine_Render();
        BenchInterface::drawAndForget();
    }
    state.counters["allocations_per_render"] = static_cast<double>(renderAllocations);
}
BENCHMARK(BM_MinimapFrame);

}  // namespace

BENCHMARK_MAIN();
