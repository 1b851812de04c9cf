/*
 * Exercises the map's cell storage and the latency estimate. Each layer is one string with eight
 * characters per cell, and createVoxel adds missing layers, checks the record and the old content,
 * then writes in place. Many tests compare the log lines as well as the result, since a refused
 * write reports its reason first and then a general failure. Reads of absent or damaged cells give
 * an empty record.
 */
#include <gtest/gtest.h>

#include "bridge.h"
#include "voxel_test_support.h"

namespace {

const VoxelRecord kStone{0, 0, 1, 0, 1, 0, 0, 0, 0};
const VoxelRecord kWater{1, 0, 4, 0, 3, 0, 0, 0, 0};

// The cell size is 1, and the two collision codes provide shapes 0 and 1, which kStone and kWater
// use.
std::unique_ptr<bridge> emptyMap(int width = 32, int depth = 32) {
    return std::make_unique<bridge>(width, depth, 1, tablesWithCollisionCodes({0, 2}));
}

// The level and message of a log line, without time, padding and source.
std::string levelAndMessage(const std::string& line) {
    // Starting seven characters past the bracket skips the two colons of a time such as hh:mm:ss,
    // so the colon found is the one before the level.
    const std::size_t colon = line.find(':', line.find('[') + 7);
    const std::size_t close = line.find("] ", colon);
    // The source is the last bracketed part, so the search runs from the end and a bracket inside
    // the message does no harm.
    const std::size_t sourceStart = line.rfind(" [");
    std::string message = line.substr(close + 2, sourceStart - close - 2);
    // For a message of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    message.erase(message.find_last_not_of(' ') + 1);
    return line.substr(colon + 1, close - colon - 1) + " " + message;
}

std::vector<std::string> logged(const std::function<void()>& call) {
    std::vector<std::string> lines;
    for (const std::string& line : outputLines(call)) {
        // Some output, such as "f1", has no log prefix. It is passed on unchanged because
        // levelAndMessage relies on the brackets being there.
        lines.push_back(line.starts_with(" ") || line.starts_with("[") ? levelAndMessage(line) : line);
    }
    return lines;
}

}  // namespace

TEST(BridgeCells, FreshMapHasNoLayersAndReportsMissingCells) {
    const auto map = emptyMap();
    EXPECT_EQ(map->getLayerCount(), 0);
    EXPECT_EQ(map->getParkingPoint(), (Vec3f{0, 999, 0}));
    // The parking height is 999 cells, so a cell size of 2 gives 1998.
    EXPECT_EQ(std::make_unique<bridge>(8, 8, 2, ResourceTables{})->getParkingPoint(), (Vec3f{0, 1998, 0}));

    std::vector<std::string> lines = outputLines([&] {
        EXPECT_TRUE(map->getVoxel({0, 0, 0}, false).isEmpty());
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(
        lines[0].find("ERROR] x <0> y <0> z <0> out of bounds/layer does not exist, return empty voxel"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(" [          getVoxel:bridge.cpp:"), std::string::npos) << lines[0];
    // The second argument silences the report, even for a column outside the map.
    EXPECT_TRUE(outputLines([&] { map->getVoxel({40, 0, 0}, true); }).empty());
}

TEST(BridgeCells, CreateVoxelAddsLayersAndWritesTheCell) {
    const auto map = emptyMap();
    EXPECT_TRUE(logged([&] { EXPECT_TRUE(map->createVoxel({5, 3, 7}, kStone, false)); }).empty());
    ASSERT_EQ(map->getLayerCount(), 4);
    const std::string& layer = map->getLayers()[3];
    ASSERT_EQ(layer.size(), 32u * 32u * 8u);
    // The cell's offset is 8 * (x + width * z) = 8 * (5 + 32 * 7) = 1832.
    EXPECT_EQ(layer.substr(1832, 8), kStone.encode());
    std::string rest = layer;
    // Blanking the written cell must give back an untouched layer, which proves that no
    // neighbouring character changed.
    rest.replace(1832, 8, 8, '0');
    EXPECT_EQ(rest, std::string(32 * 32 * 8, '0'));
    for (int below = 0; below < 3; ++below) {
        EXPECT_EQ(map->getLayers()[static_cast<std::size_t>(below)], std::string(32 * 32 * 8, '0'));
    }
    EXPECT_EQ(map->getVoxel({5, 3, 7}, false), kStone);

    // The layers come before the record is checked, so a refused record still adds them.
    outputLines([&] { EXPECT_FALSE(map->createVoxel({0, 5, 0}, VoxelRecord{0, 0, 0, 0, 16}, false)); });
    EXPECT_EQ(map->getLayerCount(), 6);
}

TEST(BridgeCells, CreateVoxelSequenceWithItsLogLines) {
    const auto map = emptyMap();
    const Vec3i cell{2, 0, 2};
    // The steps share one cell and build on each other: the record left by one row is the starting
    // content of the next, so their order can't change. Repeating the same record succeeds without
    // force, a different one needs force, and force does not help an invalid record.
    const struct {
        const char* step;
        VoxelRecord record;
        bool force;
        bool written;
        std::vector<std::string> lines;
        VoxelRecord after;
    } steps[] = {
        {"into an empty cell", kStone, false, true, {}, kStone},
        {"the same record again", kStone, false, true, {}, kStone},
        {"another record without force",
         kWater,
         false,
         false,
         {"ERROR vx not vacant <0>", "ERROR failed"},
         kStone},
        {"another record with force", kWater, true, true, {}, kWater},
        {"emptied with force", VoxelRecord{}, true, true, {}, VoxelRecord{}},
        {"empty into empty", VoxelRecord{}, false, true, {}, VoxelRecord{}},
        {"refused record",
         VoxelRecord{0, 0, 0, 0, 16, 0, 0, 0, 0},
         true,
         false,
         {"f1", "ERROR voxel not valid", "ERROR failed"},
         VoxelRecord{}},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(logged([&] { EXPECT_EQ(map->createVoxel(cell, s.record, s.force), s.written) << s.step; }),
                  s.lines)
            << s.step;
        EXPECT_EQ(map->getVoxel(cell, true), s.after) << s.step;
    }
}

// Force overrides an occupied cell but not the bounds. Unlike a refused record, a refused position
// adds no layers, because the position is checked first.
TEST(BridgeCells, CellsOutsideTheMapOrBeyondTheLayerLimitAreRefused) {
    const auto map = emptyMap(8, 4);
    for (const Vec3i cell :
         {Vec3i{8, 0, 0}, Vec3i{0, 0, 4}, Vec3i{-1, 0, 0}, Vec3i{0, 0, -1}, Vec3i{0, -1, 0}}) {
        EXPECT_EQ(logged([&] { EXPECT_FALSE(map->createVoxel(cell, kStone, true)); }),
                  (std::vector<std::string>{"WARNING out of bounds", "ERROR failed"}))
            << cell.toString();
    }
    EXPECT_EQ(map->getLayerCount(), 0);

    const std::vector<std::string> lines = logged([&] {
        // Layers count from 0, so kMaxLayers itself, 256, is the first index refused; 255 below is
        // the highest allowed and creates all 256 layers at once.
        EXPECT_FALSE(map->createVoxel({0, bridge::kMaxLayers, 0}, kStone, false));
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("WARNING layer 256 beyond")) << lines[0];
    EXPECT_EQ(map->getLayerCount(), 0);

    EXPECT_TRUE(map->createVoxel({7, bridge::kMaxLayers - 1, 3}, kStone, false));
    EXPECT_EQ(map->getLayerCount(), bridge::kMaxLayers);
    EXPECT_FALSE(map->addLayer());
    EXPECT_EQ(map->getLayerCount(), bridge::kMaxLayers);
}

TEST(BridgeCells, NonSquareMapAddressesColumnsAndRows) {
    const auto map = emptyMap(8, 4);
    EXPECT_TRUE(map->createVoxel({7, 0, 3}, kStone, false));
    EXPECT_TRUE(map->createVoxel({7, 0, 0}, kWater, false));
    // Rows are as long as the width: cell (7, 3) is number 7 + 8 * 3 = 31, the last of 32. Using
    // the depth of 4 as the row length would give 19.
    EXPECT_EQ(map->getLayers()[0].substr(8 * (7 + 8 * 3), 8), kStone.encode());
    EXPECT_EQ(map->getLayers()[0].substr(8 * 7, 8), kWater.encode());
    EXPECT_TRUE(map->isOutside({8, 0, 0}));
    EXPECT_TRUE(map->isOutside({0, 0, 4}));
    // isOutside judges columns and rows only here; layer 99 doesn't exist yet, but createVoxel
    // could still add it.
    EXPECT_FALSE(map->isOutside({7, 99, 3}));
}

TEST(BridgeCells, NextVoxelWalksXThenZThenLayer) {
    const auto map = emptyMap(4, 3);
    EXPECT_TRUE(map->createVoxel({1, 1, 2}, kStone, false));
    std::vector<Vec3i> visited;
    Vec3i cell;
    VoxelRecord record;
    int written = 0;
    for (int index = 0; index >= 0;) {
        // The call fills in the cell and record and moves the index on. A negative index marks the
        // end, so the outputs are used only after checking it.
        map->nextVoxel(index, cell, record);
        if (index >= 0) {
            visited.push_back(cell);
            written += record.isEmpty() ? 0 : 1;
        }
    }
    // Writing to layer 1 also created layer 0, so the walk covers 2 * 12 = 24 cells, empty ones
    // included. Layer 1 therefore starts at position 12.
    ASSERT_EQ(visited.size(), 2u * 4u * 3u);
    EXPECT_EQ(visited[1], (Vec3i{1, 0, 0}));
    EXPECT_EQ(visited[4], (Vec3i{0, 0, 1}));
    EXPECT_EQ(visited[12], (Vec3i{0, 1, 0}));
    EXPECT_EQ(visited.back(), (Vec3i{3, 1, 2}));
    EXPECT_EQ(written, 1);
}

TEST(BridgeCells, CellsOfShortOrDamagedLayersReadAsEmpty) {
    std::string error;
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    // Layer 0: one full cell, one damaged, then the text ends.
    folder.write("maps/short/4x2/00.rg", "00001000zz001000");
    std::unique_ptr<bridge> map;
    outputLines([&] { map = bridge::createNamed("short", 4, 2, 1, folder.path().string(), error); });
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(map->getVoxel({0, 0, 0}, true), (VoxelRecord{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(map->getVoxel({1, 0, 0}, true).isEmpty());
    EXPECT_TRUE(map->getVoxel({3, 0, 1}, true).isEmpty());
    EXPECT_EQ(logged([&] {
                  EXPECT_FALSE(map->createVoxel({3, 0, 1}, kStone, false));
              }),
              (std::vector<std::string>{"ERROR terrain string is too small", "ERROR failed"}));
    // The damaged cell counts as empty and may be written.
    EXPECT_TRUE(map->createVoxel({1, 0, 0}, kStone, false));
}

// The estimate is the sum of the three samples divided by 6, rounded down; the first results fit
// slots that start at 20. After 40 it is (40 + 20 + 20) / 6 = 13, and at the end (10 + 10000 + 80)
// / 6 = 1681.
TEST(LatencyRing, EstimateIsHalfTheMeanOfTheLastThree) {
    LatencyRing ring;
    EXPECT_EQ(ring.estimate(), 10);
    const struct {
        int roundTrip;
        bool kept;
        int estimate;
    } echoes[] = {
        {40, true, 13},
        {60, true, 20},
        {80, true, 30},
        {10, true, 25},
        {-1, false, 25},
        {LatencyRing::kMaxRoundTripMs + 1, false, 25},
        {LatencyRing::kMaxRoundTripMs, true, 1681},
    };
    for (const auto& echo : echoes) {
        EXPECT_EQ(ring.addRoundTrip(echo.roundTrip), echo.kept) << echo.roundTrip;
        EXPECT_EQ(ring.estimate(), echo.estimate) << echo.roundTrip;
    }
    // Refused echoes take no slot: 10 replaced the oldest sample, 40, and the next accepted value,
    // 10000, replaced 60 right after it.
    EXPECT_EQ(ring.samples(), (std::array<int, 3>{10, 10000, 80}));
}
