// The server dispatch on a full match: one state datagram of every entity,
// and the burst of voxel messages that loads a map, each beside a plain scan
// of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "match_datagrams.h"
#include "tests/protocol/game_discarding_view.h"

// The fixture map of the protocol tests, built in code.
#include "tests/protocol/entity_fixture_support.cpp"

namespace {

constexpr int kMapLayers = 16;

// Every cell of a 32 x 32 x 16 map, forced, packed into datagrams as a server sends them.
std::vector<std::string> mapBurst(const std::string& record) {
    std::vector<std::string> messages;
    for (int layer = 0; layer < kMapLayers; ++layer) {
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                messages.push_back("b" + std::to_string(x) + "_" + std::to_string(layer) + "_" +
                                   std::to_string(z) + "_" + record + "_1*");
            }
        }
    }
    return MatchDatagrams::pack(messages);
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
    const std::string datagram = MatchDatagrams::fullState();
    for (auto _ : state) {
        match.game.serverInput(datagram);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * datagram.size()));
}

void BM_ScanFullState(benchmark::State& state) {
    const std::string datagram = MatchDatagrams::fullState();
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
