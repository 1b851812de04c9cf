// The server dispatch on a full match: one state datagram of every entity,
// and the burst of voxel messages that loads a map, each beside a plain scan
// of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "tests/protocol/game_discarding_view.h"

// The fixture map of the protocol tests, built in code.
#include "tests/protocol/entity_fixture_support.cpp"

namespace {

constexpr int kMapLayers = 16;
constexpr std::size_t kMaxDatagramBytes = 65507;

std::string entityMessage(const std::string& name, int team, int kind, const std::string& state) {
    return "x" + name + "_" + std::to_string(team) + "_" + std::to_string(kind) + "_." + state + "*";
}

// 10 characters, 8 towers, 4 cores, 2 nexus and 200 projectiles.
std::string fullStateDatagram() {
    std::string datagram;
    for (int i = 0; i < 10; ++i) {
        datagram += entityMessage("hero" + std::to_string(i), 1 + i % 2, kCharacter,
                                  std::to_string(i * 10 - 50) + "_0_" + std::to_string(i * 5) + "_" +
                                      std::to_string(i * 36) +
                                      "_-1_1_0_1_true_r_x_animeKnight_1_100/100/100/80/50/50/50/50/_");
    }
    for (int i = 0; i < 8; ++i) {
        datagram += entityMessage("tower" + std::to_string(i), 1 + i % 2, kTower,
                                  std::to_string(i * 20 - 80) + "_0_40_false_none_1_0/0/500/400/_");
    }
    for (int i = 0; i < 4; ++i) {
        datagram += entityMessage("core" + std::to_string(i), 1 + i % 2, kTowerCore,
                                  "0_0_0_tower" + std::to_string(i) + "_turretRedCore_1_1/1/_");
    }
    for (int i = 0; i < 2; ++i) {
        datagram += entityMessage("nexus" + std::to_string(i), 1 + i, kNexus,
                                  "0_0_" + std::to_string(i * 100) + "_none_1_0/0/2000/1500/_");
    }
    for (int i = 0; i < 200; ++i) {
        datagram += entityMessage("shot" + std::to_string(i), 1 + i % 2, kProjectile,
                                  "0_5_0_0_0.1_false_false_false_" + std::to_string(i % 360) +
                                      "_0_2000_particlesRed_1_" + std::to_string(i) + "_false_1_");
    }
    return datagram;
}

// Every cell of a 32 x 32 x 16 map, forced, cut into datagrams the size UDP allows.
std::vector<std::string> mapBurst(const std::string& record) {
    std::vector<std::string> datagrams(1);
    for (int layer = 0; layer < kMapLayers; ++layer) {
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                const std::string message = "b" + std::to_string(x) + "_" + std::to_string(layer) + "_" +
                                            std::to_string(z) + "_" + record + "_1*";
                if (datagrams.back().size() + message.size() > kMaxDatagramBytes) {
                    datagrams.emplace_back();
                }
                datagrams.back() += message;
            }
        }
    }
    return datagrams;
}

struct Match {
    Match() : map(EntityFixture::emptyMap()), game(view, *map, settings(), mailbox) {
        game.login("bench", "KEY");
    }

    static Settings settings() {
        Settings values;
        values.gameHost = "127.0.0.1";
        return values;
    }

    DiscardingGameView view;
    std::unique_ptr<bridge> map;
    MainThreadMailbox mailbox;
    Game game;
};

// The baseline: one pass over the bytes that counts the messages.
std::size_t scan(const std::string& bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '*'));
}

void BM_DispatchFullState(benchmark::State& state) {
    Match match;
    const std::string datagram = fullStateDatagram();
    for (auto _ : state) {
        match.game.serverInput(datagram);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * datagram.size()));
}

void BM_ScanFullState(benchmark::State& state) {
    const std::string datagram = fullStateDatagram();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan(datagram));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * datagram.size()));
}

// Two records take turns, so that every message really rewrites its cell.
void BM_DispatchMapBurst(benchmark::State& state) {
    Match match;
    const std::vector<std::string> bursts[2] = {mapBurst("00000100"), mapBurst("10000100")};
    std::size_t bytes = 0;
    int turn = 0;
    for (auto _ : state) {
        for (const std::string& datagram : bursts[turn]) {
            match.game.serverInput(datagram);
            bytes += datagram.size();
        }
        turn = 1 - turn;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ScanMapBurst(benchmark::State& state) {
    const std::vector<std::string> burst = mapBurst("00000100");
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& datagram : burst) {
            benchmark::DoNotOptimize(scan(datagram));
            bytes += datagram.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_DispatchFullState);
BENCHMARK(BM_ScanFullState);
BENCHMARK(BM_DispatchMapBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMapBurst)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
