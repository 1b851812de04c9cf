#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#include "bridge.h"
#include "calculator.h"
#include "voxel_test_support.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

VoxelRecord solidOfShape(int shape) {
    return {shape, 0, 0, 0, 1, 0, 0, 0, 0};
}

}  // namespace

TEST(Geometry, FloorAndCeilAreExactAndSafeForAnyFloat) {
    EXPECT_EQ(bridge::floorFast(-0.5f), -1);
    EXPECT_EQ(bridge::floorFast(2.0f), 2);
    EXPECT_EQ(bridge::floorFast(-3.0f), -3);
    EXPECT_EQ(bridge::ceilFast(2.0f), 2);
    EXPECT_EQ(bridge::ceilFast(2.25f), 3);
    EXPECT_EQ(bridge::ceilFast(-0.5f), 0);
    EXPECT_EQ(bridge::floorFast(-40000.5f), -40001);
    EXPECT_EQ(bridge::ceilFast(40000.5f), 40001);
    // No conversion overflows: huge values and NaN are clamped, not undefined.
    EXPECT_GT(bridge::floorFast(1e30f), 1000000000);
    EXPECT_LT(bridge::ceilFast(-kInfinity), -1000000000);
    EXPECT_LT(bridge::floorFast(kNaN), -1000000000);
}

TEST(Geometry, FastSqrtMatchesTheOneStepApproximationBitForBit) {
    const struct {
        float x;
        std::uint32_t bits;
    } cases[] = {{4.0f, 0x3fff910fu},
                 {2.0f, 0x3fb4f95eu},
                 {0.64f, 0x3f4c712au},
                 {100.0f, 0x411fc077u},
                 {1e-7f, 0x39a58946u}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(bridge::fastSqrt(c.x)), c.bits) << c.x;
    }
    EXPECT_EQ(bridge::fastSqrt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(bridge::distance({1, 2, 3}, {1, 2, 7}), bridge::fastSqrt(16.0f));
    EXPECT_FLOAT_EQ(bridge::distanceExact({1, 2, 3}, {4, 6, 3}), 5.0f);
    // Negative input is garbage but must not be undefined behaviour.
    (void)bridge::fastSqrt(-1.0f);
}

TEST(Geometry, WrapAngleKeepsZeroTo360) {
    const struct {
        int n, offset, wrapped;
    } cases[] = {{350, 20, 10},          {-90, 0, 270},
                 {360, 0, 360},          {0, 0, 0},
                 {720, 0, 360},          {721, 0, 1},
                 {-360, 0, 0},           {-361, 0, 359},
                 {90, -90, 0},           {INT_MAX, INT_MAX, 254},
                 {INT_MIN, INT_MIN, 104}};
    for (const auto& c : cases) {
        EXPECT_EQ(bridge::wrapAngle(c.n, c.offset), c.wrapped) << c.n << " + " << c.offset;
    }
}

TEST(Geometry, YawBetweenPoints) {
    const struct {
        float x1, z1, x2, z2, yaw;
    } cases[] = {{0, 0, 1, 0, 90}, {0, 0, -1, 0, 270},  {0, 0, 0, 1, 0},  {0, 0, 0, -1, 180},
                 {0, 0, 1, 1, 45}, {0, 0, -1, -1, 225}, {3, 3, 3, 3, 180}};
    for (const auto& c : cases) {
        const float yaw = bridge::yawBetween(c.x1, c.z1, c.x2, c.z2);
        EXPECT_NEAR(yaw, c.yaw, 1e-4) << c.x2 << ", " << c.z2;
        // Callers truncate the angle to whole degrees.
        EXPECT_EQ(static_cast<int>(yaw + 1e-3f), static_cast<int>(c.yaw)) << c.x2 << ", " << c.z2;
    }
}

TEST(Geometry, ConversionsOnSquareAndNonSquareMaps) {
    const bridge square(32, 32, 1, ResourceTables{});
    EXPECT_EQ(square.worldToGrid({-16, 0, -16}), (Vec3i{0, 0, 0}));
    EXPECT_EQ(square.worldToGrid({15.5f, 2.5f, 0}), (Vec3i{31, 2, 16}));
    EXPECT_EQ(square.gridToWorld({0, 0, 0}), (Vec3f{-15.5f, 0.5f, -15.5f}));
    EXPECT_EQ(square.snapToCell({3.2f, 7.9f, -0.1f}), (Vec3f{3.5f, 7.5f, -0.5f}));

    // 8 columns by 4 rows, cells of 2: x from -8 to 8, z from -4 to 4.
    const bridge strip(8, 4, 2, ResourceTables{});
    EXPECT_EQ(strip.worldToGrid({-8, 0, -4}), (Vec3i{0, 0, 0}));
    EXPECT_EQ(strip.worldToGrid({7.9f, 3.9f, 3.9f}), (Vec3i{7, 1, 3}));
    EXPECT_EQ(strip.worldToGrid({-0.1f, -0.1f, 0}), (Vec3i{3, -1, 2}));
    EXPECT_EQ(strip.gridToWorld({0, 0, 0}), (Vec3f{-7, 1, -3}));
    EXPECT_EQ(strip.gridToWorld({7, 1, 3}), (Vec3f{7, 3, 3}));
    EXPECT_EQ(strip.gridToWorld({INT_MIN, INT_MAX, 0}).y, static_cast<float>(INT_MAX) * 2.0f + 1.0f);
    for (const Vec3i cell : {Vec3i{0, 0, 0}, Vec3i{7, 5, 3}, Vec3i{3, 2, 1}}) {
        EXPECT_EQ(strip.worldToGrid(strip.gridToWorld(cell)), cell) << cell.toString();
    }
}

// Ground height and the inside test over the same column points, for every
// collision code upright and flipped. The voxel lies in the column x 0..1,
// z 0..1 at layer 3, so its cell spans heights 2 to 3 (b = 3).
TEST(Geometry, GroundHeightAndInsideSolidPerCollisionCode) {
    const struct {
        int code;
        float x;  // distance from the low-x face
        float z;  // distance from the high-z face
        bool over;
        float upright;
        float flipped;
    } rows[] = {
        {0, 0.3f, 0.6f, true, 3, 3},        {1, 0.3f, 0.6f, true, 2.4f, 3},
        {2, 0.3f, 0.6f, true, 2.3f, 3},     {3, 0.3f, 0.6f, true, 2.6f, 3},
        {4, 0.3f, 0.6f, true, 2.7f, 3},     {5, 0.7f, 0.2f, true, 3, 3},
        {5, 0.2f, 0.7f, false, 2, 2},       {6, 0.7f, 0.6f, true, 3, 3},
        {6, 0.2f, 0.3f, false, 2, 2},       {7, 0.2f, 0.7f, true, 3, 3},
        {7, 0.7f, 0.2f, false, 2, 2},       {8, 0.2f, 0.3f, true, 3, 3},
        {8, 0.7f, 0.6f, false, 2, 2},       {9, 0.7f, 0.2f, true, 2.5f, 3},
        {9, 0.2f, 0.7f, false, 2, 2},       {10, 0.7f, 0.6f, true, 2.3f, 3},
        {10, 0.2f, 0.3f, false, 2, 2},      {11, 0.2f, 0.7f, true, 2.5f, 3},
        {11, 0.7f, 0.2f, false, 2, 2},      {12, 0.2f, 0.3f, true, 2.5f, 3},
        {12, 0.7f, 0.6f, false, 2, 2},      {13, 0.7f, 0.2f, true, 3, 3},
        {13, 0.2f, 0.7f, true, 2.5f, 3},    {14, 0.7f, 0.6f, true, 3, 3},
        {14, 0.2f, 0.3f, true, 2.5f, 3},    {15, 0.2f, 0.7f, true, 3, 3},
        {15, 0.7f, 0.2f, true, 2.5f, 3},    {16, 0.2f, 0.3f, true, 3, 3},
        {16, 0.7f, 0.6f, true, 2.7f, 3},    {17, 0.3f, 0.6f, true, 2.8f, 3},
        {18, 0.4f, 0.3f, true, 2.8f, 3},    {19, 0.3f, 0.4f, true, 2.8f, 3},
        {20, 0.6f, 0.3f, true, 2.8f, 3},    {21, 0.7f, 0.2f, true, 3, 3},
        {21, 0.1f, 0.9f, false, 2, 2},      {22, 0.7f, 0.8f, true, 3, 3},
        {22, 0.1f, 0.1f, false, 2, 2},      {23, 0.2f, 0.8f, true, 3, 3},
        {23, 0.9f, 0.1f, false, 2, 2},      {24, 0.2f, 0.2f, true, 3, 3},
        {24, 0.9f, 0.9f, false, 2, 2},      {25, 0.7f, 0.4f, true, 2.866f, 3},
        {25, 0.1f, 0.9f, false, 2, 3},      {26, 0.7f, 0.6f, true, 2.866f, 3},
        {27, 0.3f, 0.6f, true, 2.866f, 3},  {28, 0.3f, 0.4f, true, 2.866f, 3},
        {28, 0.9f, 0.9f, false, 2, 3},      {29, 0.5f, 0.3f, true, 3, 3},
        {29, 0.5f, 0.7f, false, 2, 2},      {30, 0.7f, 0.5f, true, 3, 3},
        {30, 0.3f, 0.5f, false, 2, 2},      {31, 0.5f, 0.7f, true, 3, 3},
        {31, 0.5f, 0.3f, false, 2, 2},      {32, 0.3f, 0.5f, true, 3, 3},
        {32, 0.7f, 0.5f, false, 2, 2},      {33, 0.3f, 0.6f, true, 2.5f, 3},
        {34, 0.5f, 0.8f, true, 2.9f, 2.9f}, {34, 0.05f, 0.05f, false, 2, 2},
        {35, 0.8f, 0.5f, true, 2.9f, 2.9f}, {36, 0.5f, 0.2f, true, 2.9f, 2.9f},
        {37, 0.6f, 0.6f, true, 3, 3},       {37, 0.05f, 0.05f, false, 2, 2},
    };
    for (const auto& row : rows) {
        for (const bool flipped : {false, true}) {
            if (flipped && row.code == 0) {
                continue;  // 100 is no code: only codes above 100 are flipped
            }
            const int code = flipped ? row.code + 100 : row.code;
            bridge map(32, 32, 1, tablesWithCollisionCodes({code}));
            ASSERT_TRUE(map.createVoxel({16, 3, 16}, solidOfShape(0), false));
            const auto at = [&](float y) { return Vec3f{row.x, y, 1.0f - row.z}; };
            const float ground = flipped ? row.flipped : row.upright;
            EXPECT_NEAR(map.groundHeight(at(2.5f)), ground, 2e-3) << "code " << code;
            EXPECT_EQ(map.isOnGround(at(ground)), map.groundHeight(at(ground)) == ground) << "code " << code;

            for (const float y : {2.02f, 2.25f, 2.5f, 2.75f, 2.98f}) {
                bool inside = false;
                if (row.over) {
                    const float middle = 2.5f;
                    const bool symmetric = row.code >= 34 && row.code <= 36;
                    if (row.code == 0) {
                        inside = true;
                    } else if (symmetric) {
                        inside = y >= 2 * middle - row.upright && y <= row.upright;
                    } else {
                        inside = flipped ? y >= 5.0f - row.upright : y <= row.upright;
                    }
                }
                EXPECT_EQ(map.isInsideSolid(at(y)), inside) << "code " << code << " at height " << y;
            }
        }
    }
}

TEST(Geometry, CellsThatCarryNothing) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0, 38, 138}));
    const VoxelRecord water{0, 0, 0, 0, 3, 0, 0, 0, 0};
    const VoxelRecord turret{0, 0, 0, 0, 4, 0, 0, 0, 0};
    const VoxelRecord nexus{0, 0, 0, 0, 5, 0, 0, 0, 0};
    ASSERT_TRUE(map.createVoxel({16, 3, 16}, water, false));
    ASSERT_TRUE(map.createVoxel({17, 3, 16}, turret, false));
    ASSERT_TRUE(map.createVoxel({18, 3, 16}, nexus, false));
    for (const float x : {0.5f, 1.5f, 2.5f, 3.5f}) {
        EXPECT_FLOAT_EQ(map.groundHeight({x, 2.5f, 0.5f}), 2.0f) << x;
        EXPECT_FALSE(map.isInsideSolid({x, 2.5f, 0.5f})) << x;
    }
    // Unknown collision codes name no solid.
    for (const int shape : {1, 2}) {
        bridge unknown(32, 32, 1, tablesWithCollisionCodes({0, 38, 138}));
        ASSERT_TRUE(unknown.createVoxel({16, 3, 16}, solidOfShape(shape), false));
        EXPECT_EQ(outputLines([&] {
                      EXPECT_EQ(unknown.groundHeight({0.5f, 2.5f, 0.5f}), 0.0f);
                  }),
                  std::vector<std::string>{"CHECK THIS SHOULDN'T BE POSSIBLE"});
        EXPECT_FALSE(unknown.isInsideSolid({0.5f, 2.5f, 0.5f}));
    }
}

TEST(Geometry, ShapeWithoutCollisionCodeCountsAsFullBlock) {
    ResourceTables tables = tablesWithCollisionCodes({0});
    tables.collisions[0].clear();
    tables.rotationsCollisions[0].clear();
    bridge map(32, 32, 1, std::move(tables));
    ASSERT_TRUE(map.createVoxel({16, 3, 16}, solidOfShape(0), false));
    EXPECT_FLOAT_EQ(map.groundHeight({0.5f, 2.5f, 0.5f}), 3.0f);
    EXPECT_TRUE(map.isInsideSolid({0.5f, 2.5f, 0.5f}));
}

TEST(Geometry, HeightConventionOfAFullBlock) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0}));
    ASSERT_TRUE(map.createVoxel({16, 3, 16}, solidOfShape(0), false));
    EXPECT_FLOAT_EQ(map.groundHeight({0.5f, 3.0f, 0.5f}), 3.0f);
    EXPECT_TRUE(map.isOnGround({0.5f, 3.0f, 0.5f}));
    EXPECT_FLOAT_EQ(map.groundHeight({0.5f, 3.2f, 0.5f}), 3.0f);
    EXPECT_FALSE(map.isOnGround({0.5f, 3.2f, 0.5f}));
    // Placement puts the same block at heights 3 to 4.
    EXPECT_EQ(map.gridToWorld({16, 3, 16}).y, 3.5f);
    // Line of sight reads the layer above the placement cell.
    EXPECT_TRUE(map.isSolidAt({0.5f, 2.5f, 0.5f}));
    EXPECT_FALSE(map.isSolidAt({0.5f, 3.5f, 0.5f}));
    // The cell index truncates toward zero: half a cell beyond the low-x edge still reads column 0.
    ASSERT_TRUE(map.createVoxel({0, 3, 16}, solidOfShape(0), false));
    EXPECT_TRUE(map.isSolidAt({-16.5f, 2.5f, 0.5f}));
    EXPECT_FALSE(map.isSolidAt({kNaN, 2.5f, 0.5f}));
    EXPECT_FALSE(map.isSolidAt({0.5f, 1e30f, 0.5f}));
}

TEST(Geometry, FootprintCodes) {
    const bridge map(32, 32, 1, ResourceTables{});
    // (x, z) as distances from the low-x and the high-z face of the column 0..1.
    const auto at = [](float x, float z) { return Vec3f{x, 1.0f, 1.0f - z}; };
    const struct {
        int code;
        float x, z;
        bool enters;
    } cases[] = {
        {0, 0.1f, 0.1f, true},    {1, 0.7f, 0.6f, true},  {1, 0.2f, 0.3f, false},    {2, 0.2f, 0.7f, true},
        {2, 0.8f, 0.1f, false},   {3, 0.2f, 0.3f, true},  {3, 0.9f, 0.8f, false},    {4, 0.7f, 0.4f, true},
        {4, 0.1f, 0.6f, false},   {5, 0.7f, 0.7f, true},  {5, 0.05f, 0.05f, false},  {6, 0.3f, 0.7f, true},
        {6, 0.95f, 0.05f, false}, {7, 0.3f, 0.3f, true},  {7, 0.95f, 0.95f, false},  {8, 0.7f, 0.3f, true},
        {8, 0.05f, 0.95f, false}, {9, 0.6f, 0.5f, true},  {9, 0.4f, 0.5f, false},    {10, 0.5f, 0.6f, true},
        {10, 0.5f, 0.4f, false},  {11, 0.4f, 0.5f, true}, {11, 0.6f, 0.5f, false},   {12, 0.5f, 0.4f, true},
        {12, 0.5f, 0.6f, false},  {13, 0.5f, 0.6f, true}, {13, 0.05f, 0.05f, false}, {14, 0.5f, 0.5f, false},
        {-1, 0.5f, 0.5f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.canEnterFootprint(c.code, at(c.x, c.z)), c.enters) << "code " << c.code;
    }
}

class StepMove : public testing::Test {
  protected:
    // Shapes: 0 full block, 1 half-height slab, 2 half block on the high-x side (footprint there).
    StepMove() : map(32, 32, 1, tables()) {
        for (int x = 10; x < 22; ++x) {
            for (int z = 10; z < 22; ++z) {
                EXPECT_TRUE(map.createVoxel({x, 1, z}, solidOfShape(0), false));
            }
        }
        EXPECT_TRUE(map.createVoxel({17, 2, 16}, solidOfShape(1), false));  // slab: x 1..2, z 0..1
        EXPECT_TRUE(map.createVoxel({18, 2, 16}, solidOfShape(0), false));  // wall: x 2..3
        EXPECT_TRUE(map.createVoxel({16, 3, 15}, solidOfShape(0), false));  // low ceiling: x 0..1, z -1..0
        EXPECT_TRUE(map.createVoxel({15, 2, 16}, solidOfShape(2), false));  // half block: x -1..0
    }

    static ResourceTables tables() {
        ResourceTables tables = tablesWithCollisionCodes({0, 33, 30});
        tables.rotationsCollisions[2] = {9};
        return tables;
    }

    // Tries a step and returns the height it ends at, or NaN when refused (the target keeps its height then).
    float step(Vec3f from, Vec3f to, float stepScale = 1.0f, float timeScale = 1.0f,
               const std::vector<Vec3f>& probes = {}) {
        const Vec3f before = to;
        if (!map.tryStepMove(from, to, probes, stepScale, timeScale)) {
            EXPECT_EQ(to, before);
            return kNaN;
        }
        return to.y;
    }

    bridge map;
};

TEST_F(StepMove, FlatGroundKeepsTheHeight) {
    EXPECT_FLOAT_EQ(step({0.5f, 1, 0.5f}, {0.6f, 1, 0.5f}), 1.0f);
    EXPECT_FLOAT_EQ(step({0.5f, 1, 0.5f}, {0.6f, 1.3f, 0.5f}), 1.0f);
}

TEST_F(StepMove, StepHeightIsLimitedByDashAndFrameTime) {
    const Vec3f floor{0.9f, 1, 0.5f};
    const Vec3f slab{1.1f, 1, 0.5f};
    EXPECT_TRUE(std::isnan(step(floor, slab)));              // 0.5 up, limit 0.2
    EXPECT_FLOAT_EQ(step(floor, slab, 3.0f), 1.5f);          // a dash lifts the limit to 0.6
    EXPECT_TRUE(std::isnan(step(floor, slab, 3.0f, 0.4f)));  // 20 ms frames: 0.24
    EXPECT_FLOAT_EQ(step({1.1f, 1.5f, 0.5f}, {0.9f, 1.5f, 0.5f}, 2.5f), 1.0f);  // down again
    EXPECT_TRUE(std::isnan(step({1.1f, 1.5f, 0.5f}, {0.9f, 1.5f, 0.5f})));
}

TEST_F(StepMove, WallsHeadroomAndFootprints) {
    // From the floor onto the wall is a whole cell up: only a long dash climbs it.
    EXPECT_TRUE(std::isnan(step({3.1f, 1, 0.5f}, {2.9f, 1, 0.5f}, 4.0f)));
    EXPECT_FLOAT_EQ(step({3.1f, 1, 0.5f}, {2.9f, 1, 0.5f}, 5.0f), 2.0f);
    // The top of the wall is half a cell above the slab beside it.
    EXPECT_FLOAT_EQ(step({1.9f, 1.5f, 0.5f}, {2.1f, 1.5f, 0.5f}, 2.5f), 2.0f);
    const std::vector<Vec3f> body{{0, 1.3f, 0}};
    EXPECT_FLOAT_EQ(step({0.5f, 1, 0.5f}, {0.5f, 1, 0.8f}, 1, 1, body), 1.0f);
    EXPECT_TRUE(std::isnan(step({0.5f, 1, 0.1f}, {0.5f, 1, -0.1f}, 1, 1, body)));  // head under the ceiling
    EXPECT_FLOAT_EQ(step({0.5f, 1, 0.1f}, {0.5f, 1, -0.1f}), 1.0f);
    // Beside the half block its footprint refuses the upper cell and the floor carries the step.
    EXPECT_FLOAT_EQ(step({-0.8f, 1, 0.5f}, {-0.7f, 1, 0.5f}, 1, 1, {{0, 0.5f, 0}}), 1.0f);
    // On its solid half the footprint lets the step up, which is too high.
    EXPECT_TRUE(std::isnan(step({-0.6f, 1, 0.5f}, {-0.3f, 1, 0.5f})));
    // Nothing to stand on.
    EXPECT_TRUE(std::isnan(step({0.5f, 1, 0.5f}, {-9.5f, 1, 0.5f})));
}

// The frame-time limit is timeScale * stepScale * (S / 5) in that order; a
// climb one float above it is refused. A ramp of code 2 gives a climb of
// exactly X over the block below it.
TEST(Geometry, StepLimitIsRoundedInItsOwnOrder) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0, 2}));
    ASSERT_TRUE(map.createVoxel({16, 0, 16}, solidOfShape(0), false));
    ASSERT_TRUE(map.createVoxel({16, 1, 16}, solidOfShape(1), false));
    const float stepScale = 1.01f;  // 1 ms of dash left
    const float timeScale = 7.0f / 50.0f;
    const float limit = timeScale * stepScale * (1.0f / 5.0f);
    const struct {
        float climb;
        bool allowed;
    } cases[] = {{limit, true}, {std::nextafter(limit, 1.0f), false}};
    for (const auto& c : cases) {
        Vec3f to{c.climb, 0.5f, 0.5f};
        EXPECT_EQ(map.tryStepMove({0, 0, 0.5f}, to, {}, stepScale, timeScale), c.allowed) << c.climb;
        EXPECT_EQ(to.y, c.allowed ? c.climb : 0.5f);
    }
}

TEST(Geometry, LineOfSight) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0}));
    float distance = -1;
    // The eye 1.75 above the start, the aim (0.5, 0.5, 0.5) past the end: (20.5, -1.25, 0.5) apart.
    EXPECT_FALSE(map.hasLineOfSight({-10, 1, 0}, {10, 1, 0}, 12, distance));
    EXPECT_EQ(distance, bridge::fastSqrt(20.5f * 20.5f + 1.25f * 1.25f + 0.5f * 0.5f));
    // With cells of 2 the heights scale and the aim's 0.5 across does not: (0.5, -2.5, 0.5) apart.
    const bridge coarse(16, 16, 2, tablesWithCollisionCodes({0}));
    EXPECT_TRUE(coarse.hasLineOfSight({0, 0, 0}, {0, 0, 0}, 3, distance));
    EXPECT_EQ(distance, bridge::fastSqrt(0.5f * 0.5f + 2.5f * 2.5f + 0.5f * 0.5f));
    EXPECT_TRUE(map.hasLineOfSight({-10, 1, 0}, {10, 1, 0}, 30, distance));

    for (int layer = 0; layer < 6; ++layer) {
        for (int z = 0; z < 32; ++z) {
            ASSERT_TRUE(map.createVoxel({16, layer, z}, solidOfShape(0), false));
        }
    }
    EXPECT_FALSE(map.hasLineOfSight({-10, 1, 0}, {10, 1, 0}, 30, distance));
    EXPECT_TRUE(map.hasLineOfSight({-10, 1, 0}, {-2, 1, 0}, 30, distance));
    EXPECT_TRUE(map.hasLineOfSight({-10, 8, 0}, {10, 8, 0}, 30, distance));

    // The eye and the aim point coincide.
    EXPECT_TRUE(map.hasLineOfSight({-4, 1, 0}, {-4.5f, 2.25f, -0.5f}, 0, distance));
    EXPECT_EQ(distance, 0.0f);
    // Bad or huge input ends at once instead of stepping for ever.
    EXPECT_FALSE(map.hasLineOfSight({kNaN, 1, 0}, {10, 1, 0}, 30, distance));
    EXPECT_FALSE(map.hasLineOfSight({-1e7f, 1, 0}, {1e7f, 1, 0}, INT_MAX, distance));
}

TEST(Geometry, GroundCellAndNearGround) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0}));
    const VoxelRecord water{0, 0, 0, 0, 3, 0, 0, 0, 0};
    ASSERT_TRUE(map.createVoxel({16, 1, 16}, solidOfShape(0), false));
    ASSERT_TRUE(map.createVoxel({16, 2, 16}, water, false));
    ASSERT_TRUE(map.createVoxel({16, 3, 16}, water, false));
    ASSERT_TRUE(map.createVoxel({20, 6, 20}, solidOfShape(0), false));
    EXPECT_EQ(map.findGroundCell({16, 3, 16}), (Vec3i{16, 1, 16}));
    EXPECT_EQ(map.findGroundCell({16, INT_MAX, 16}), (Vec3i{16, 1, 16}));
    EXPECT_EQ(map.findGroundCell({5, 3, 5}), (Vec3i{5, 0, 5}));
    EXPECT_EQ(map.findGroundCell({16, -5, 16}), (Vec3i{16, 0, 16}));
    EXPECT_EQ(map.findGroundCell({20, 5, 20}), (Vec3i{20, 6, 20}));

    bridge floor(32, 32, 1, tablesWithCollisionCodes({0}));
    ASSERT_TRUE(floor.createVoxel({16, 1, 16}, solidOfShape(0), false));
    EXPECT_TRUE(floor.isNearGround({0.5f, 1.005f, 0.5f}, 0.01f));
    EXPECT_FALSE(floor.isNearGround({0.5f, 1.02f, 0.5f}, 0.01f));
    EXPECT_FALSE(floor.isNearGround({0.5f, 999.0f, 0.5f}, 0.01f));
}

TEST(Geometry, QuarterNudgeTowardTheSolidPart) {
    const bridge map(32, 32, 4, ResourceTables{});
    const Vec3f p{10, 20, 30};
    const struct {
        int code;
        bool flag;
        Vec3f moved;
    } cases[] = {{5, false, {11, 20, 31}},
                 {13, false, {11, 20, 31}},
                 {13, true, p},
                 {6, true, {11, 20, 29}},
                 {15, false, {9, 20, 29}},
                 {8, false, {9, 20, 31}},
                 {30, false, {11, 20, 30}},
                 {32, false, {9, 20, 30}},
                 {29, false, {10, 20, 31}},
                 {31, false, {10, 20, 29}},
                 {0, false, p},
                 {99, true, p}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.quarterNudge(c.code, c.flag, p), c.moved) << c.code;
    }
}

TEST(Calculator, RotatesAboutXThenYThenZAroundThePivot) {
    // Half a turn about Z around (1, 1, 0) takes (2, 1, 0) to (0, 1, 0).
    const Vec3f z = calculator::rotateAroundPivot(1, 1, 0, 2, 1, 0, 0, 0, 1);
    EXPECT_NEAR(z.x, 0, 1e-6);
    EXPECT_NEAR(z.y, 1, 1e-6);
    // A quarter turn about X with rows (0, cos, sin): (0, 1, 0) goes to (0, 0, -1).
    const Vec3f x = calculator::rotateAroundPivot(0, 0, 0, 0, 1, 0, 0.5, 0, 0);
    EXPECT_NEAR(x.y, 0, 1e-6);
    EXPECT_NEAR(x.z, -1, 1e-6);
    // X first, then Y: (0, 1, 0) -> (0, 0, -1) -> (1, 0, 0) with Y's rows (cos, 0, -sin).
    const Vec3f xy = calculator::rotateAroundPivot(0, 0, 0, 0, 1, 0, 0.5, 0.5, 0);
    EXPECT_NEAR(xy.x, 1, 1e-6);
    EXPECT_NEAR(xy.z, 0, 1e-6);
}
