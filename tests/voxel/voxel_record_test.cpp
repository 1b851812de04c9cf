/*
 * Covers the hex text of a voxel record, the check of a record against the loaded resource tables,
 * and the description looked up from those tables. The text tests need no map; the others load the
 * fixture resources, whose counts set the limits they expect. Printed output is part of what is
 * checked, since a refused record announces itself on the standard output in several forms.
 */
#include <gtest/gtest.h>

#include "bridge.h"
#include "voxel_test_support.h"

namespace {

std::unique_ptr<bridge> fixtureMap(int width = 32, int depth = 32) {
    std::string error;
    auto map = bridge::create(width, depth, 1, BRACKWATER_FIXTURES_DIR "/res", error);
    EXPECT_NE(map, nullptr) << error;
    return map;
}

}  // namespace

TEST(VoxelRecord, EncodesAndDecodesEveryField) {
    const VoxelRecord record{10, 3, 0, 15, 4, 0, 0, 2, 1};
    // One hex digit for each of the first seven fields, then a last digit for the remaining two:
    // 10 gives a, 15 gives f, and 2 * 4 + 1 gives 9. Decoding reads fixed positions, so a record
    // survives the round trip only while the first seven fields lie in 0 to 15 and the last two in
    // 0 to 3.
    EXPECT_EQ(record.encode(), "a30f4009");
    EXPECT_EQ(VoxelRecord::decode("A30F4009"), record);
    // Only the first eight characters count, and what follows is ignored.
    EXPECT_EQ(VoxelRecord::decode("a30f4009 and more"), record);
    EXPECT_EQ(VoxelRecord{}.encode(), "00000000");
    // A field beyond one digit keeps every digit it needs.
    EXPECT_EQ((VoxelRecord{16, 3, 0, 255, 4, 0, 0, 2, 1}.encode()), "1030ff4009");
    EXPECT_TRUE(VoxelRecord::decode("00000000")->isEmpty());

    // The last digit packs extra3 * 4 + extra4 for every pair.
    for (int extra3 = 0; extra3 < 4; ++extra3) {
        // The 4 * 4 pairs reach all 16 values of the last digit; 3 and 2, for instance, give 14,
        // written e.
        for (int extra4 = 0; extra4 < 4; ++extra4) {
            const VoxelRecord packed{1, 2, 3, 4, 5, 6, 7, extra3, extra4};
            EXPECT_EQ(VoxelRecord::decode(packed.encode()), packed);
        }
    }
}

TEST(VoxelRecord, RefusesShortOrNonHexTexts) {
    // Every one of the eight characters must be a hex digit. The sign and the 0x prefix are here
    // because common number parsers would accept them.
    for (const std::string_view text : {"a30f400", "", "a30f40g9", "a30f 009", "-1000000", "0x000000"}) {
        EXPECT_FALSE(VoxelRecord::decode(text).has_value()) << text;
    }
}

TEST(VoxelRecord, TextFormLeavesTheExtrasOut) {
    // The last four fields are nonzero, so they would show up if the text included them.
    EXPECT_EQ(VoxelRecord({1, 0, 2, 0, 1, 9, 9, 3, 3}).toString(),
              "shape <1> rotation <0> tx1 <2> tx2 <0> material <1>");
}

TEST(VoxelValidity, EachFieldAgainstTheLoadedTables) {
    const auto map = fixtureMap();
    // Fixture: shapes cube (4 rotations), ramp (8), spinner (16 of 20); 16 tx1 of 20 files, 2 tx2.
    const struct {
        VoxelRecord record;
        bool valid;
        // A bad shape index is printed in front of f1, while a bad value in the next six fields
        // prints f1 alone. The last two fields are refused above 3 without any output.
        std::string printed;
    } cases[] = {
        {{0, 3, 15, 1, 15, 15, 15, 3, 3}, true, ""},      {{2, 15, 0, 0, 1, 0, 0, 0, 0}, true, ""},
        {{3, 0, 0, 0, 1, 0, 0, 0, 0}, false, "3 f1 3\n"}, {{-1, 0, 0, 0, 1, 0, 0, 0, 0}, false, "-1 f1 3\n"},
        {{0, 4, 0, 0, 1, 0, 0, 0, 0}, false, "f1\n"},     {{2, 16, 0, 0, 1, 0, 0, 0, 0}, false, "f1\n"},
        {{0, 0, 16, 0, 1, 0, 0, 0, 0}, false, "f1\n"},    {{0, 0, 0, 2, 1, 0, 0, 0, 0}, false, "f1\n"},
        {{0, 0, 0, 0, 16, 0, 0, 0, 0}, false, "f1\n"},    {{0, 0, 0, 0, 1, 16, 0, 0, 0}, false, "f1\n"},
        {{0, 0, 0, 0, 1, 0, -1, 0, 0}, false, "f1\n"},    {{0, 0, 0, 0, 1, 0, 0, 4, 0}, false, ""},
        {{0, 0, 0, 0, 1, 0, 0, 0, 4}, false, ""},
    };
    for (const auto& c : cases) {
        // GoogleTest allows one capture of the standard output at a time, so each case must close
        // its own before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_EQ(map->isVoxelValid(c.record), c.valid) << c.record.encode();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.record.encode();
    }
}

TEST(VoxelValidity, DescriptionOfValidAndInvalidRecords) {
    const auto map = fixtureMap();
    // Each number is an index into a table: shape 1, that shape's rotation 5, tx1 file 3 and tx2
    // file 1. The material is passed through as a number.
    const VoxelDescription ramp = map->getVoxelData({1, 5, 3, 1, 1, 0, 0, 0, 0});
    const std::string root = BRACKWATER_FIXTURES_DIR "/res";
    EXPECT_EQ(ramp.shapePath, root + "/shapes/01_ramp.mesh");
    EXPECT_EQ(ramp.rotation, (Vec3f{180, 0, 90}));
    EXPECT_EQ(ramp.tx1Path, root + "/img/tx1/03_texture.mat");
    EXPECT_EQ(ramp.tx2Path, root + "/img/tx2/01_texture.mat");
    EXPECT_EQ(ramp.material, 1);

    // A refused record yields an empty description and not an error. Two lines appear in order,
    // first from the validity check and then from the lookup.
    const auto lines = outputLines([&] {
        const VoxelDescription refused = map->getVoxelData({0, 0, 0, 0, 16, 0, 0, 0, 0});
        EXPECT_TRUE(refused.isEmpty());
        EXPECT_EQ(refused.rotation, Vec3f{});
        EXPECT_TRUE(refused.tx1Path.empty() && refused.tx2Path.empty());
        EXPECT_EQ(refused.material, 0);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "f1");
    EXPECT_NE(lines[1].find("DEBUG] return empty voxel since requested voxel not valid"), std::string::npos);
    // Only fragments are compared, because the text after the file name and colon is left open.
    EXPECT_NE(lines[1].find("[      getVoxelData:bridge.cpp:"), std::string::npos) << lines[1];
}

TEST(VoxelValidity, IndexLimitsFollowTheTables) {
    const auto map = fixtureMap();
    EXPECT_EQ(map->lastShapeIndex(), 2);
    EXPECT_EQ(map->lastRotationIndex(0), 3);
    EXPECT_EQ(map->lastRotationIndex(1), 7);
    // The spinner lists 20 rotations but only 16 are usable, so the last index is 15 and still
    // fits one hex digit. The 20 tx1 files are cut in the same way.
    EXPECT_EQ(map->lastRotationIndex(2), 15);
    // There is no shape 3. The answer -1 means that no index is valid, so a loop from 0 up to it
    // does nothing.
    EXPECT_EQ(map->lastRotationIndex(3), -1);
    EXPECT_EQ(map->lastTx1Index(), 15);
    EXPECT_EQ(map->lastTx2Index(), 1);
}
