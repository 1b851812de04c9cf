// The voxel map's hot paths, each beside a baseline of the same run: a raw
// scan of the same bytes or points, so that the ratio is what is compared.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bridge.h"

namespace {

constexpr int kSide = 32;
constexpr int kLayers = 16;

// A failed create is turned into an exception that carries its error text, so callers can
// dereference the result without a check.
std::unique_ptr<bridge> shippedMap() {
    std::string error;
    auto map = bridge::create(kSide, kSide, 1, BRACKWATER_SOURCE_DIR "/res", error);
    if (!map) {
        throw std::runtime_error(error);
    }
    return map;
}

// The records of a full 32 x 32 x 16 map as the server sends them: a mix of shapes, textures and kinds.
std::vector<std::string> matchRecords(const bridge& map) {
    // The fixed seed gives the same sequence on every call, so a benchmark and its baseline work
    // on equal records.
    std::mt19937 random(7);
    std::vector<std::string> records;
    records.reserve(kSide * kSide * kLayers);
    for (int i = 0; i < kSide * kSide * kLayers; ++i) {
        // The index is the last valid one, hence the + 1: with a last index of 9 the remainder
        // runs from 0 to 9. A last index of -1 would make the divisor zero.
        const int shape = static_cast<int>(random() % static_cast<unsigned>(map.lastShapeIndex() + 1));
        // The range of the second value depends on the shape, so the shape has to be drawn first.
        // Braced initialisers are evaluated left to right, which keeps the order of the draws
        // fixed too.
        VoxelRecord record{
            shape, static_cast<int>(random() % static_cast<unsigned>(map.lastRotationIndex(shape) + 1)),
            static_cast<int>(random() % static_cast<unsigned>(map.lastTx1Index() + 1)), 0,
            static_cast<int>(random() % 4)};
        records.push_back(record.encode());
    }
    return records;
}

// A floor with hills: solid cells up to a height that varies by column.
void fillTerrain(bridge& map) {
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            // The top layer lies between 1 and 5. For x = 3 and z = 2 the sum is 27, the remainder
            // 2 and the top 3, so the column gets four cells, layers 0 to 3.
            const int top = 1 + (x * 7 + z * 3) % 5;
            for (int layer = 0; layer <= top; ++layer) {
                // Only the top cell changes shape, along the diagonals of x + z; the cells below
                // it all use shape 0.
                const int shape = layer == top ? (x + z) % (map.lastShapeIndex() + 1) : 0;
                map.createVoxel({x, layer, z}, {shape, 0, 1, 0, 1}, true);
            }
        }
    }
}

std::vector<Vec3f> queryPoints(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-16.0f, 16.0f);
    std::uniform_real_distribution<float> height(0.0f, 7.0f);
    std::vector<Vec3f> points;
    for (int i = 0; i < count; ++i) {
        // The three draws happen left to right inside the braces, so the seed yields the same
        // points for a benchmark and its baseline.
        points.push_back({across(random), height(random), across(random)});
    }
    return points;
}

void BM_ApplyFullMap(benchmark::State& state) {
    const auto prototype = shippedMap();
    const std::vector<std::string> records = matchRecords(*prototype);
    for (auto _ : state) {
        // Each pass starts from a new map, so no pass writes over the cells of an earlier one.
        // Constructing it is part of the timed work, while the tables come from the prototype made
        // before the loop.
        bridge map(kSide, kSide, 1, prototype->getTables());
        int index = 0;
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int z = 0; z < kSide; ++z) {
                for (int x = 0; x < kSide; ++x) {
                    // Records are taken in the order x, then z, then layer. The index ends at 32 *
                    // 32 * 16 = 16384, exactly the number of records, so changing a loop bound
                    // here means changing matchRecords() as well.
                    const std::optional<VoxelRecord> record =
                        bridge::decodeVoxel(records[static_cast<std::size_t>(index++)]);
                    // The dereference relies on decodeVoxel() accepting whatever encode() wrote.
                    benchmark::DoNotOptimize(map.createVoxel({x, layer, z}, *record, true));
                }
            }
        }
    }
    // Both this benchmark and its baseline count one item per record, which makes their rates
    // directly comparable.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

void BM_ApplyFullMapBaselineScan(benchmark::State& state) {
    const auto prototype = shippedMap();
    const std::vector<std::string> records = matchRecords(*prototype);
    for (auto _ : state) {
        unsigned sum = 0;
        for (const std::string& record : records) {
            for (const char c : record) {
                sum += static_cast<unsigned char>(c);
            }
        }
        // Without this the sum would be unused and the compiler could drop the whole scan.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

void BM_GroundAndSolidQueries(benchmark::State& state) {
    auto map = shippedMap();
    fillTerrain(*map);
    const std::vector<Vec3f> points = queryPoints(100000);
    for (auto _ : state) {
        float heights = 0.0f;
        int inside = 0;
        for (const Vec3f& p : points) {
            // Two queries are made per point but one item is counted, so the time per item covers
            // both.
            heights += map->groundHeight(p);
            inside += map->isInsideSolid(p) ? 1 : 0;
        }
        benchmark::DoNotOptimize(heights);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_GroundAndSolidQueriesBaselineCellLookup(benchmark::State& state) {
    auto map = shippedMap();
    fillTerrain(*map);
    // The same count and the same fixed seed give the very points that the full queries use.
    const std::vector<Vec3f> points = queryPoints(100000);
    for (auto _ : state) {
        int empty = 0;
        for (const Vec3f& p : points) {
            empty += map->isCellEmpty(map->worldToGrid(p)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(empty);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// The fog of war's question: from one eye, which cells within range 12 are seen.
void BM_LineOfSightSweep(benchmark::State& state) {
    auto map = shippedMap();
    fillTerrain(*map);
    const Vec3f eye{0.5f, 6.0f, 0.5f};
    for (auto _ : state) {
        int seen = 0;
        float distance = 0.0f;
        for (int z = 0; z < kSide; ++z) {
            // fillTerrain() places nothing above layer 5, so the sweep also takes in two layers
            // over the highest hills.
            for (int layer = 0; layer < 8; ++layer) {
                for (int x = 0; x < kSide; ++x) {
                    seen += map->hasLineOfSight(eye, map->gridToWorld({x, layer, z}), 12, distance) ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    // One item is one target cell: 32 * 32 * 8 = 8192 in each pass.
    state.SetItemsProcessed(state.iterations() * kSide * kSide * 8);
}

void BM_LineOfSightSweepBaselineDistance(benchmark::State& state) {
    // No terrain is filled in, because the static distance() is given nothing but the two points.
    auto map = shippedMap();
    const Vec3f eye{0.5f, 6.0f, 0.5f};
    for (auto _ : state) {
        float total = 0.0f;
        for (int z = 0; z < kSide; ++z) {
            for (int layer = 0; layer < 8; ++layer) {
                for (int x = 0; x < kSide; ++x) {
                    total += bridge::distance(eye, map->gridToWorld({x, layer, z}));
                }
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide * 8);
}

}  // namespace

// Benchmarks run in the order of registration by default, so each baseline directly follows the
// one it is compared with.
BENCHMARK(BM_ApplyFullMap);
BENCHMARK(BM_ApplyFullMapBaselineScan);
BENCHMARK(BM_GroundAndSolidQueries);
BENCHMARK(BM_GroundAndSolidQueriesBaselineCellLookup);
BENCHMARK(BM_LineOfSightSweep);
BENCHMARK(BM_LineOfSightSweepBaselineDistance);

BENCHMARK_MAIN();
