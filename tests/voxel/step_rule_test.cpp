/*
 * Pins down which moves between two cells a map allows, by the number returned and by the exact
 * lines printed. Each judgement builds a fresh map from a list of cells, so no case sees the
 * blocks of another. The case tables are run both verbose and quiet, which shows that printing has
 * no influence on the result. A result of 0 refuses the move, while 1 and 2 are the two kinds of
 * accepted move.
 */
#include <gtest/gtest.h>

#include <utility>

#include "bridge.h"
#include "voxel_test_support.h"

namespace {

// Shapes: 0 full block, 1 ramp rising toward +x, 2 the same ramp upside down, 3 ramp rising toward +z.
const VoxelRecord kStone{0, 0, 0, 0, 1};
// The first field picks the shape and with it the collision code that the map helper lists at that
// position. Changing the order here or there changes what the cases mean.
const VoxelRecord kRamp{1, 0, 0, 0, 1};
const VoxelRecord kFlippedRamp{2, 0, 0, 0, 1};
const VoxelRecord kRampAlongZ{3, 0, 0, 0, 1};
// A full block in shape, differing from stone only in its material, 3. The cases show that it
// gives no footing, blocks headroom like a solid block, and counts as a gap when leapt over.
const VoxelRecord kWater{0, 0, 0, 0, 3};

using Cells = std::vector<std::pair<Vec3i, VoxelRecord>>;

struct Judged {
    int result;
    std::vector<std::string> lines;
};

Judged judge(int width, int depth, const Cells& cells, const Vec3i& from, const Vec3i& to, bool verbose) {
    // Collision codes for shapes 0 to 3, in that order. Code 102 appears in the expected lines as
    // <2/true>: the code of the ramp with the upside-down flag set.
    bridge map(width, depth, 1, tablesWithCollisionCodes({0, 2, 102, 1}));
    for (const auto& [cell, record] : cells) {
        // A cell that can't be placed marks the test as failed but doesn't stop it, so the
        // judgement after it may fail as well.
        EXPECT_TRUE(map.createVoxel(cell, record, false)) << cell.toString();
    }
    // Starts at -1, a result that no case expects, so that a call which never stored its answer
    // can't pass for a refusal.
    Judged judged{-1, {}};
    // Only the step itself runs under the capture. Anything printed while the map was being filled
    // stays out of the compared lines.
    judged.lines = outputLines([&] { judged.result = map.canStep(from, to, verbose); });
    return judged;
}

}  // namespace

TEST(CanStep, TargetsOutsideOnTheBottomOrWithoutRoomAreRefused) {
    const struct {
        const char* what;
        int depth;
        Cells cells;
        Vec3i from;
        Vec3i to;
        // Most refusals explain themselves only when verbose. The two bottom-layer targets print
        // "out of bounds" in quiet mode too, hence the separate lists.
        std::vector<std::string> verbose;
        std::vector<std::string> quiet;
    } cases[] = {
        {"beyond the last column", 32, {}, {31, 1, 5}, {32, 1, 5}, {"out of bounds"}, {}},
        {"before the first row", 32, {}, {5, 1, 0}, {5, 1, -1}, {"out of bounds"}, {}},
        {"layer as high as the map is deep", 32, {}, {5, 31, 5}, {5, 32, 5}, {"out of bounds"}, {}},
        {"negative layer", 32, {}, {5, 0, 5}, {5, -1, 5}, {"out of bounds"}, {}},
        // Rows end at the depth, not at the width, on a map that is wider than deep.
        {"beyond the last row of a strip", 4, {}, {2, 1, 3}, {2, 1, 4}, {"out of bounds"}, {}},
        {"empty bottom cell",
         32,
         {{{10, 0, 10}, kStone}},
         {10, 0, 10},
         {11, 0, 10},
         {"out of bounds"},
         {"out of bounds"}},
        {"water on the bottom",
         32,
         {{{11, 0, 10}, kWater}},
         {10, 0, 10},
         {11, 0, 10},
         {"out of bounds"},
         {"out of bounds"}},
        {"block two above",
         32,
         {{{11, 1, 10}, kStone}, {{11, 3, 10}, kStone}},
         {10, 1, 10},
         {11, 1, 10},
         {"really no headspace!?"},
         {}},
        {"water right above",
         32,
         {{{11, 1, 10}, kStone}, {{11, 2, 10}, kWater}},
         {10, 1, 10},
         {11, 1, 10},
         {"really no headspace!?"},
         {}},
        {"same column", 32, {{{11, 2, 10}, kStone}}, {11, 1, 10}, {11, 2, 10}, {"shouldnt be here"}, {}},
    };
    for (const auto& c : cases) {
        for (const bool verbose : {true, false}) {
            // The width follows from the depth: 32 gives 8 + 24 = 32, and 4 gives 8. On the 8 by 4
            // strip the target row 4 is still below the width, so only a check against the depth
            // refuses it.
            const Judged judged = judge(8 + 24 * (c.depth == 32), c.depth, c.cells, c.from, c.to, verbose);
            EXPECT_EQ(judged.result, 0) << c.what;
            EXPECT_EQ(judged.lines, verbose ? c.verbose : c.quiet) << c.what << (verbose ? " verbose" : "");
        }
    }
}

// Neighbours may differ by one layer, a straight two-cell leap needs a gap between, and a dash
// covers more ground but has to go down. For example, from (10, 3, 10) to (14, 1, 11) the height
// is 1 - 3 = -2 and the dash is accepted; at height 0 a dash is refused, as is one with a block at
// (12, 3, 10) in its way.
TEST(CanStep, SingleStepsTwoCellLeapsAndDashes) {
    const Vec3i floor{10, 1, 10};
    const struct {
        const char* what;
        Cells cells;
        Vec3i from;
        Vec3i to;
        // Height alone doesn't decide between 1 and 2. A ramp one layer up gives 1 when entered at
        // its foot, since the surfaces meet there, but 2 from its side or when it is upside down.
        int result;
        // The first line shows both collision codes with their flags and the target layer minus
        // the starting layer; its ending names the rule that matched. A refused neighbour adds a
        // second line with the codes and the direction, while a refused move over a longer
        // distance ends after the first.
        std::vector<std::string> lines;
    } cases[] = {
        {"level",
         {{floor, kStone}, {{11, 1, 10}, kStone}},
         floor,
         {11, 1, 10},
         1,
         {"from <0/false> to <0/false> height <0> .1"}},
        {"one up",
         {{floor, kStone}, {{11, 2, 10}, kStone}},
         floor,
         {11, 2, 10},
         2,
         {"from <0/false> to <0/false> height <1> .2"}},
        {"one down",
         {{{10, 2, 10}, kStone}, {{11, 1, 10}, kStone}},
         {10, 2, 10},
         {11, 1, 10},
         2,
         {"from <0/false> to <0/false> height <-1> .2"}},
        {"two up",
         {{floor, kStone}, {{11, 3, 10}, kStone}},
         floor,
         {11, 3, 10},
         0,
         {"from <0/false> to <0/false> height <2>", "collisionFrom: 0 collisionTo: 0 direction: 3"}},
        // The ramp's low face meets the floor; its middle stands half a cell above it.
        {"onto the foot of a ramp",
         {{floor, kStone}, {{11, 2, 10}, kRamp}},
         floor,
         {11, 2, 10},
         1,
         {"from <0/false> to <2/false> height <1> .1"}},
        {"onto the side of a ramp",
         {{{11, 1, 9}, kStone}, {{11, 2, 10}, kRamp}},
         {11, 1, 9},
         {11, 2, 10},
         2,
         {"from <0/false> to <2/false> height <1> .2"}},
        {"onto the foot of a ramp along z",
         {{{11, 1, 9}, kStone}, {{11, 2, 10}, kRampAlongZ}},
         {11, 1, 9},
         {11, 2, 10},
         1,
         {"from <0/false> to <1/false> height <1> .1"}},
        {"off the top of a ramp",
         {{{11, 2, 10}, kRamp}, {{12, 2, 10}, kStone}},
         {11, 2, 10},
         {12, 2, 10},
         1,
         {"from <2/false> to <0/false> height <0> .1"}},
        {"onto an upside-down ramp",
         {{floor, kStone}, {{11, 2, 10}, kFlippedRamp}},
         floor,
         {11, 2, 10},
         2,
         {"from <0/false> to <2/true> height <1> .2"}},
        {"nothing to stand on",
         {{floor, kStone}, {{11, 1, 10}, kWater}},
         floor,
         {11, 1, 10},
         0,
         {"from <0/false> to <-1/false> height <0>", "collisionFrom: 0 collisionTo: -1 direction: 3"}},
        {"over a one-cell gap",
         {{floor, kStone}, {{12, 1, 10}, kStone}},
         floor,
         {12, 1, 10},
         2,
         {"from <0/false> to <0/false> height <0> 2"}},
        {"over water",
         {{floor, kStone}, {{10, 1, 11}, kWater}, {{10, 1, 12}, kStone}},
         floor,
         {10, 1, 12},
         2,
         {"from <0/false> to <0/false> height <0> 2"}},
        {"two cells with ground between",
         {{floor, kStone}, {{11, 1, 10}, kStone}, {{12, 1, 10}, kStone}},
         floor,
         {12, 1, 10},
         0,
         {"from <0/false> to <0/false> height <0>"}},
        {"two cells diagonally",
         {{floor, kStone}, {{12, 1, 12}, kStone}},
         floor,
         {12, 1, 12},
         0,
         {"from <0/false> to <0/false> height <0>"}},
        {"dash down",
         {{{10, 3, 10}, kStone}, {{14, 1, 11}, kStone}},
         {10, 3, 10},
         {14, 1, 11},
         2,
         {"from <0/false> to <0/false> height <-2> DASH"}},
        {"dash down into a wall",
         {{{10, 3, 10}, kStone}, {{12, 3, 10}, kStone}, {{14, 1, 10}, kStone}},
         {10, 3, 10},
         {14, 1, 10},
         0,
         {"from <0/false> to <0/false> height <-2>"}},
        {"level dash",
         {{{10, 3, 10}, kStone}, {{14, 3, 10}, kStone}},
         {10, 3, 10},
         {14, 3, 10},
         0,
         {"from <0/false> to <0/false> height <0>"}},
    };
    for (const auto& c : cases) {
        const Judged verbose = judge(32, 32, c.cells, c.from, c.to, true);
        EXPECT_EQ(verbose.result, c.result) << c.what;
        EXPECT_EQ(verbose.lines, c.lines) << c.what;
        // The same cells on a new map, now silent: the result must stay the same and nothing may
        // be printed.
        const Judged quiet = judge(32, 32, c.cells, c.from, c.to, false);
        EXPECT_EQ(quiet.result, c.result) << c.what;
        EXPECT_TRUE(quiet.lines.empty()) << c.what;
    }
}

TEST(CanStep, DirectionsOfTheEightNeighbours) {
    const Vec3i from{10, 1, 10};
    const struct {
        // 1 to 4 are the straight neighbours toward -z, +z, +x and -x, and 5 to 8 are the
        // diagonals.
        int dx, dz, direction;
    } neighbours[] = {{0, -1, 1},  {0, 1, 2},  {1, 0, 3},  {-1, 0, 4},
                      {-1, -1, 5}, {1, -1, 6}, {-1, 1, 7}, {1, 1, 8}};
    for (const auto& n : neighbours) {
        // Two layers up: no rule matches, so the direction is printed.
        const Vec3i to{from.x + n.dx, 3, from.z + n.dz};
        // Both ends are full blocks, so both codes print as 0 and only the direction varies. For
        // dx 1 and dz 0 the target is (11, 3, 10), which ends in direction 3.
        const Judged judged = judge(32, 32, {{from, kStone}, {to, kStone}}, from, to, true);
        // Guards the access to the second line below.
        ASSERT_EQ(judged.lines.size(), 2u);
        EXPECT_EQ(judged.lines[1],
                  "collisionFrom: 0 collisionTo: 0 direction: " + std::to_string(n.direction))
            << n.dx << ", " << n.dz;
    }
}
