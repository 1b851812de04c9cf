/*
 * Checks the fog computation step by step, without a thread. A pass first marks each coarse cell
 * as seen (0) or fogged (255) from the map and the viewers. Upscaling then picks a 4 x 4 pattern
 * from the four cells at a block's corners and stores it as the target, and fading moves the
 * current values towards that target and writes them as alpha into a tall 2D image. The distances
 * kept from the first step set the speed of the fade, so the tests set cells and distances by hand
 * to look at one step alone.
 */
#include "fog_pass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bridge.h"

namespace {

using Block = FogPass::Block;

// A failed creation is only recorded here and null is returned, so callers assert on the result
// before using it.
std::unique_ptr<bridge> emptyMap() {
    std::string error;
    std::unique_ptr<bridge> map =
        bridge::create(32, 32, 1, std::string(BRACKWATER_FIXTURES_DIR) + "/res", error);
    EXPECT_TRUE(map) << error;
    return map;
}

engine::ImagePtr fogImage() {
    engine::ImagePtr image = engine::Image::create();
    // The 32 layers of 128 x 128 pixels are stacked in one image, 128 wide and 4096 high.
    image->create2D(FogPass::kFine, FogPass::kFine * FogPass::kCoarse, engine::Image::FORMAT_RGBA8);
    return image;
}

// Collects the target values of one coarse cell, which upscaling sets at once; the faded values
// are read through current() instead.
Block blockAt(const FogPass& pass, int x, int layer, int z) {
    Block block{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            block[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                pass.target(4 * x + r, layer, 4 * z + c);
        }
    }
    return block;
}

TEST(FogPass, EachPatternClearsExactlyItsSeenCornersAndSeamsTheDiagonals) {
    const FogPass::Patterns patterns = FogPass::buildFogPatterns(255, 128, 0);
    // Corner (row, column) of the block and its bit: (x, z) 8, (x, z + 1) 1, (x + 1, z) 2, (x + 1, z + 1) 4.
    const struct {
        std::size_t row, column;
        int bit;
    } corners[] = {{0, 0, 8}, {0, 3, 1}, {3, 0, 2}, {3, 3, 4}};
    // The pattern number is the sum of the bits of the seen corners: 12 is 8 + 4, so (0, 0) and
    // (3, 3) are clear while the other two corners stay fogged.
    for (int p = 0; p < 16; ++p) {
        for (const auto& corner : corners) {
            EXPECT_EQ(patterns[static_cast<std::size_t>(p)][corner.row][corner.column],
                      (p & corner.bit) ? 0 : 255)
                << "pattern " << p << " corner bit " << corner.bit;
        }
    }
    EXPECT_EQ(
        patterns[1],
        (Block{{{255, 255, 128, 0}, {255, 255, 255, 128}, {255, 255, 255, 255}, {255, 255, 255, 255}}}));
    EXPECT_EQ(patterns[7], (Block{{{255, 128, 0, 0}, {128, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(patterns[12],
              (Block{{{0, 128, 255, 255}, {128, 255, 255, 255}, {255, 255, 255, 128}, {255, 255, 128, 0}}}));
    // 13 is 8 + 1 + 4, so only corner (3, 0), bit 2, keeps its fog, with a seam of 128 around it.
    EXPECT_EQ(patterns[13], (Block{{{0, 0, 0, 0}, {0, 0, 0, 0}, {128, 0, 0, 0}, {255, 128, 0, 0}}}));
    // The values stand for the first, second and third fog value.
    EXPECT_EQ(FogPass::buildFogPatterns(9, 5, 1)[1][0], (std::array<std::uint8_t, 4>{9, 9, 5, 1}));
}

TEST(FogPass, UpscaleWritesThePatternOfItsFourCornersAndNothingForAMixedCorner) {
    for (int seen = 0; seen < 16; ++seen) {
        // A new pass for each case, so that no target is carried over from the previous pattern.
        FogPass pass;
        engine::ImagePtr image = fogImage();
        const int x = 5, layer = 2, z = 9;
        pass.setCoarse(x, layer, z, (seen & 8) ? 0 : 255);
        pass.setCoarse(x, layer, z + 1, (seen & 1) ? 0 : 255);
        pass.setCoarse(x + 1, layer, z, (seen & 2) ? 0 : 255);
        pass.setCoarse(x + 1, layer, z + 1, (seen & 4) ? 0 : 255);
        pass.upscaleFogOfWar(100, *image);
        EXPECT_EQ(blockAt(pass, x, layer, z), pass.patterns()[static_cast<std::size_t>(seen)])
            << "corners " << seen;
    }
    // Only the low byte counts; any value other than 0 or 255 leaves the old target.
    EXPECT_EQ(FogPass::patternIndex(255 + 256, 0, 0, 0), 7);
    EXPECT_EQ(FogPass::patternIndex(255, 254, 0, 0), -1);
    FogPass pass;
    engine::ImagePtr image = fogImage();
    for (int layer = 0; layer < FogPass::kCoarse; ++layer) {
        for (int x = 0; x < FogPass::kCoarse; ++x) {
            for (int z = 0; z < FogPass::kCoarse; ++z) {
                pass.setCoarse(x, layer, z, 255);
            }
        }
    }
    // Gives the blocks a fogged target first, so that the second call has something recognisable
    // to keep.
    pass.upscaleFogOfWar(100, *image);
    pass.setCoarse(3, 0, 3, 7);
    pass.setCoarse(4, 0, 4, 0);
    pass.upscaleFogOfWar(100, *image);
    // Every block that has (3, 0, 3) as a corner keeps its all-fogged target.
    for (const auto& [x, z] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) {
        EXPECT_EQ(blockAt(pass, x, 0, z), pass.patterns()[0]) << x << "," << z;
    }
    // Its own cell is the only seen corner of this block, which gives bit 8 and so pattern 8.
    EXPECT_EQ(blockAt(pass, 4, 0, 4), pass.patterns()[8]);
}

TEST(FogPass, LastRowAndColumnAlwaysUpscaleToClear) {
    FogPass pass;
    engine::ImagePtr image = fogImage();
    for (int layer = 0; layer < FogPass::kCoarse; ++layer) {
        for (int x = 0; x < FogPass::kCoarse; ++x) {
            for (int z = 0; z < FogPass::kCoarse; ++z) {
                pass.setCoarse(x, layer, z, 255);
            }
        }
    }
    pass.upscaleFogOfWar(100, *image);
    // A block needs the cells at x + 1 and z + 1, and index 32 does not exist. The target is clear
    // here although cell 31 itself is fogged.
    EXPECT_EQ(blockAt(pass, 31, 4, 10), Block{});
    EXPECT_EQ(blockAt(pass, 10, 4, 31), Block{});
    EXPECT_EQ(blockAt(pass, 31, 0, 31), Block{});
    // Block 30 is the last one with all four corners inside the grid.
    EXPECT_EQ(blockAt(pass, 30, 4, 30), pass.patterns()[0]);
}

// Speed is 0.5 x 2^((12 - distance) / 2) below 12 and 1 from there on, and a step is 10 x speed
// per 100 ms. At 11.99 the speed is about 0.5, which gives a step of 5 and takes 255 to 250.
TEST(FogPass, FadeMovesTowardsTheTargetAtTheSpeedOfTheSightDistance) {
    const struct {
        int from, to, ms;
        float distance;
        int expected;
    } cases[] = {
        {255, 0, 100, 0.0f, 0},     // 32 times as fast close by: 320 in one pass, not past 0
        {255, 0, 100, 10.0f, 245},  // 0.5 x 2^1 = 1: 10 per 100 ms
        {0, 255, 100, 10.0f, 10},   // the same upward
        {255, 0, 100, 12.0f, 245},  // at the sight range and beyond: speed 1
        {255, 0, 100, 30.0f, 245},
        {255, 0, 100, 11.99f, 250},  // just below the range the speed jumps down to about 0.5
        {255, 0, 1, 20.0f, 254},     // a step that rounds to 0 still moves by 1
        {100, 103, 100, 0.0f, 103},
    };
    for (const auto& c : cases) {
        FogPass pass;
        engine::ImagePtr image = fogImage();
        pass.setDistance(2, 1, 3, c.distance);
        // Pixel 9 is 4 x 2 + 1 and 13 is 4 x 3 + 1, so this pixel belongs to cell (2, 1, 3), whose
        // distance was just set.
        pass.setCurrent(9, 1, 13, static_cast<std::uint8_t>(c.from));
        Block block{};
        for (auto& row : block) {
            row.fill(static_cast<std::uint8_t>(c.to));
        }
        pass.writeFogBlock(block, 2, 1, 3, c.ms, *image);
        EXPECT_EQ(pass.current(9, 1, 13), c.expected) << c.from << "->" << c.to << " at " << c.distance;
        EXPECT_EQ(image->get2D(9, FogPass::imageRow(1, 13)),
                  (engine::Image::Pixel{255, 255, 255, static_cast<std::uint8_t>(c.expected)}));
    }
}

// Unlike the fine fade, the exponent and then the speed are cut to whole numbers. At 3 the
// exponent 4.5 becomes 4 and the speed 8, which gives 80; at 11 the speed 0.5 becomes 0 and the
// least step of 1 applies.
TEST(FogPass, TheSingleStepCoarseFadeSpeedsUpInWholePowersOfTwo) {
    const struct {
        float distance;
        int expected;
    } cases[] = {
        {0.0f, 320},  // 0.5 x 2^6
        {3.0f, 80},   // 0.5 x 2^int(4.5)
        {10.0f, 10},  // 0.5 x 2^1 = 1
        {11.0f, 1},   // 0.5 x 2^0 has no whole part: the least step
        {12.0f, 10},  // beyond sight: speed 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FogPass::coarseFadeStep(100, c.distance), c.expected) << c.distance;
    }
}

TEST(FogPass, ACellAtItsTargetWritesNoPixel) {
    FogPass pass;
    engine::ImagePtr image = fogImage();
    // A marker colour the fade would never write, so an unwanted write shows. In a new pass the
    // current value already equals the target.
    image->set2D(7, FogPass::imageRow(3, 6), {1, 2, 3, 4});
    pass.fadeFogOfWar(7, 3, 6, 100, *image);
    EXPECT_EQ(image->get2D(7, FogPass::imageRow(3, 6)), (engine::Image::Pixel{1, 2, 3, 4}));
}

TEST(FogPass, SlicesStackVerticallyAndBecomeTheLayersOfTheVolume) {
    FogPass pass;
    engine::ImagePtr image = fogImage();
    pass.setDistance(30, 17, 2, 20.0f);
    Block block{};
    block[1][2] = 200;
    // At speed 1 a pass of 10000 ms could move by 1000, so the value reaches 200 in a single call.
    pass.writeFogBlock(block, 30, 17, 2, 10000, *image);
    const int fineX = 4 * 30 + 1;
    const int fineZ = 4 * 2 + 2;
    // Pixel (1, 2) of the block lands at x = 121 and z = 10, in image row 17 x 128 + 10 = 2186.
    EXPECT_EQ(image->get2D(fineX, 17 * 128 + fineZ).a, 200);
    ASSERT_TRUE(image->convertToType(engine::Image::IMAGE_3D));
    EXPECT_EQ(image->getDepth(), 32);
    EXPECT_EQ(image->get3D(fineX, fineZ, 17).a, 200);
    EXPECT_EQ(image->get3D(fineX, fineZ, 16).a, 0);
}

TEST(FogPass, OpenAirFromLayerThreeIsSeenAndLowerCellsOnlyWhenASourceSeesThem) {
    std::unique_ptr<bridge> map = emptyMap();
    ASSERT_TRUE(map);
    VoxelRecord block;
    block.tx1 = 1;
    block.material = 1;
    ASSERT_TRUE(map->createVoxel({5, 3, 5}, block, false));
    FogPass pass;
    // With no viewers, what is seen here follows from the layer and the voxels alone.
    pass.computeCoarse(*map, {});
    EXPECT_EQ(pass.coarse(9, 3, 9), 0);
    EXPECT_EQ(pass.coarse(9, 20, 9), 0);
    EXPECT_EQ(pass.coarse(9, 2, 9), 255);
    EXPECT_EQ(pass.coarse(9, 0, 9), 255);
    // Resting on a voxel: fogged without a source.
    EXPECT_EQ(pass.coarse(5, 4, 5), 255);
    EXPECT_EQ(pass.coarse(5, 5, 5), 0);

    // A source standing in the middle of the map sees the low cells around it, not those far away.
    const Vec3f centre = map->gridToWorld({16, 0, 16});
    pass.computeCoarse(*map, {{centre.x, centre.y - 0.5f, centre.z}});
    EXPECT_EQ(pass.coarse(16, 0, 16), 0);
    EXPECT_EQ(pass.coarse(20, 1, 14), 0);
    EXPECT_EQ(pass.coarse(16, 0, 30), 255);
    EXPECT_EQ(pass.coarse(2, 2, 2), 255);
}

// A source that measures the exact distance to the centre of cell (4, 0, 4), standing on the x axis.
Vec3f sourceAtDistance(const bridge& map, float wanted, float& measured) {
    const Vec3f aim = map.gridToWorld({4, 0, 4});
    // Rounding may keep a computed offset from measuring exactly 12, so the search starts just
    // below and goes up one representable float at a time. Near 12 these lie about 0.00000095
    // apart, so 0.01 takes some 10,500 steps, well within the limit.
    float dx = wanted - 0.01f;
    for (int tries = 0; tries < 200000; ++tries, dx = std::nextafter(dx, 100.0f)) {
        const Vec3f eye{aim.x + dx, aim.y, aim.z};
        measured = bridge::distance(eye, aim);
        if (measured >= wanted) {
            break;
        }
    }
    // The pass measures from a point 1.75 above the source, so the source is put that much below
    // the eye used for the search.
    return {aim.x + dx, aim.y - 1.75f, aim.z};
}

TEST(FogPass, ASourceSeesCellsMeasuredBelowTwelveButNotAtTwelve) {
    std::unique_ptr<bridge> map = emptyMap();
    ASSERT_TRUE(map);
    const struct {
        float wanted;
        int expected;
    } cases[] = {{11.5f, 0}, {12.0f, 255}};
    for (const auto& c : cases) {
        float measured = 0.0f;
        const Vec3f source = sourceAtDistance(*map, c.wanted, measured);
        // Exact equality matters, since a value a hair below 12 would count as seen and miss the
        // boundary.
        ASSERT_EQ(measured, c.wanted);
        FogPass pass;
        pass.computeCoarse(*map, {source});
        EXPECT_EQ(pass.distance(4, 0, 4), measured);
        EXPECT_EQ(pass.coarse(4, 0, 4), c.expected) << measured;
    }
}

TEST(FogPass, PassesArePacedToFifteenASecond) {
    // Fifteen passes a second leave 1000 / 15 = 66 whole milliseconds each. A pass that took 20
    // waits 46 more, and one that took longer than 66 waits 0, not a negative time.
    EXPECT_EQ(FogPass::pacingWaitMs(20), 46);
    EXPECT_EQ(FogPass::pacingWaitMs(0), 66);
    EXPECT_EQ(FogPass::pacingWaitMs(65), 1);
    EXPECT_EQ(FogPass::pacingWaitMs(66), 0);
    EXPECT_EQ(FogPass::pacingWaitMs(80), 0);
}

}  // namespace
