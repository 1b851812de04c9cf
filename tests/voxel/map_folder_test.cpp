/*
 * Checks how a map finds, loads, prints and saves its layers in a folder below the resource root.
 * Most tests fill a temporary folder with the fixture resources, place files under
 * maps/<name>/<width>x<depth>, and build the map through buildNamed, which keeps the log lines
 * next to the map and the error text. The assertions then compare both the layers and the log,
 * because a skipped or shortened file shows up only as a warning while the map still loads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bridge.h"
#include "voxel_test_support.h"

namespace {

// A layer is one string with eight characters per voxel, so 8 by 4 gives 256 characters.
std::string layerOf(int width, int depth, char digit) {
    return std::string(static_cast<std::size_t>(width * depth * 8), digit);
}

// Reads in binary mode so that the bytes compare exactly; a file that cannot be opened gives an
// empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The result of one build: map is null when the build was refused, and lines holds what was
// printed meanwhile.
struct Built {
    std::unique_ptr<bridge> map;
    std::string error;
    std::vector<std::string> lines;
};

Built buildNamed(const TemporaryFolder& folder, const std::string& name, int width, int depth) {
    Built built;
    built.lines = outputLines(
        [&] { built.map = bridge::createNamed(name, width, depth, 1, folder.path().string(), built.error); });
    return built;
}

// Matches a part of a line, since each log line also carries the time and the source position.
bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

TEST(MapFolder, NewFolderIsCreatedAndLoadsNoLayer) {
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    const Built built = buildNamed(folder, "fresh", 32, 32);
    ASSERT_NE(built.map, nullptr) << built.error;
    const std::string mapFolder = folder.path().string() + "/maps/fresh/32x32";
    EXPECT_TRUE(std::filesystem::is_directory(mapFolder));
    EXPECT_EQ(built.map->getMapFolder(), mapFolder);
    EXPECT_EQ(built.map->getMapName(), "fresh");
    EXPECT_EQ(built.map->getLayerCount(), 0);
    ASSERT_EQ(built.lines.size(), 3u)
        << testing::PrintToString(built.lines);  // the spinner's short table, start, done
    // The first two lines must be start and done, so the warning about the short table can only be
    // the third.
    EXPECT_NE(built.lines[0].find("NOTICE] start loading map <" + mapFolder + ">"), std::string::npos);
    EXPECT_NE(built.lines[0].find(" [   loadMapFromFile:map_folder.cpp:"), std::string::npos)
        << built.lines[0];
    EXPECT_NE(built.lines[1].find("NOTICE] done loading map <" + mapFolder + ">"), std::string::npos);
}

TEST(MapFolder, NonSquareFixtureWithAGapAndItsPrintout) {
    std::string error;
    std::unique_ptr<bridge> map;
    const std::vector<std::string> lines = outputLines(
        [&] { map = bridge::createNamed("strip", 8, 4, 1, BRACKWATER_FIXTURES_DIR "/res", error); });
    ASSERT_NE(map, nullptr) << error;
    ASSERT_EQ(map->getLayerCount(), 3);
    // Layer 1 is the gap: it still takes its place between its neighbours, filled with zeros.
    EXPECT_EQ(map->getLayers()[1], layerOf(8, 4, '0'));
    // Positions are {x, layer, z}. The record {0, 0, 0, 0, 1} is stored as "00001000", one of the
    // eight voxels that make up each row of layer 0.
    EXPECT_EQ(map->getVoxel({5, 0, 3}, true), (VoxelRecord{0, 0, 0, 0, 1}));
    EXPECT_EQ(map->getVoxel({2, 2, 2}, true), (VoxelRecord{1, 0, 1}));
    EXPECT_TRUE(map->getVoxel({3, 2, 2}, true).isEmpty());
    EXPECT_TRUE(hasLine(lines, "NOTICE] loaded layer <00.rg>"));
    EXPECT_TRUE(hasLine(lines, "NOTICE] loaded layer <02.rg>"));

    // After the log lines, each layer: its header and one line per row.
    const auto header = std::find(lines.begin(), lines.end(), "== LAYER <00> ==");
    ASSERT_NE(header, lines.end()) << testing::PrintToString(lines);
    // Three layers of one header and four rows make 15 lines. This must hold before the fixed
    // offsets below are read; the headers are at 0, 5 and 10.
    ASSERT_GE(lines.end() - header, 3 * 5);
    std::string row;
    for (int x = 0; x < 8; ++x) {
        row += "00001000";
    }
    EXPECT_EQ(*(header + 1), row);
    EXPECT_EQ(*(header + 4), row);
    EXPECT_EQ(*(header + 5), "== LAYER <01> ==");
    EXPECT_EQ(*(header + 10), "== LAYER <02> ==");
    EXPECT_EQ(*(header + 11), "10100000" + std::string(56, '0'));
}

TEST(MapFolder, SaveAndLoadRoundTrip) {
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    Built first = buildNamed(folder, "round", 8, 4);
    ASSERT_NE(first.map, nullptr) << first.error;
    // A voxel in layer 3 makes the map grow to at least four layers, so the loop below also writes
    // the empty ones under it.
    ASSERT_TRUE(first.map->createVoxel({7, 3, 3}, {0, 1, 2, 1, 1, 0, 0, 1, 2}, false));
    for (int layer = 0; layer < first.map->getLayerCount(); ++layer) {
        EXPECT_TRUE(first.map->saveLayer(first.map->getLayers()[static_cast<std::size_t>(layer)], layer));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "maps/round/8x4/03.rg"));
    // The layer is written under the temporary name first, and a finished save must not leave that
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "maps/round/8x4/03.rg.tmp"));
    EXPECT_EQ(readFile(folder.path() / "maps/round/8x4/03.rg"), first.map->getLayers()[3]);

    // The second map is built from the same folder and sees only what the first one saved, so
    // equal layers prove that the files hold the whole state.
    const Built second = buildNamed(folder, "round", 8, 4);
    ASSERT_NE(second.map, nullptr) << second.error;
    EXPECT_EQ(second.map->getLayers(), first.map->getLayers());
    EXPECT_EQ(second.map->getVoxel({7, 3, 3}, true), (VoxelRecord{0, 1, 2, 1, 1, 0, 0, 1, 2}));
}

TEST(MapFolder, RefusedNamesFilesAndWrites) {
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    // The name becomes a part of the folder path, so separators, spaces, control characters and an
    // empty name are refused before a map exists.
    for (const std::string name : {"../escape", "", "a/b", "map name", "x\ny"}) {
        const Built built = buildNamed(folder, name, 8, 4);
        EXPECT_EQ(built.map, nullptr) << name;
        EXPECT_TRUE(hasLine(built.lines, "ERROR] map name <")) << name;
    }
    // From inside maps, "../escape" would lead to this place.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape"));

    // Layers beyond the limit, leftovers of a cut-off save and overlong files are left out.
    folder.write("maps/big/8x4/256.rg", layerOf(8, 4, '1'));
    folder.write("maps/big/8x4/01.rg.tmp", layerOf(8, 4, '1'));
    folder.write("maps/big/8x4/01.rg", layerOf(8, 4, '0') + "trailing");
    // Layer numbers run from 0 to 255, so 256 is one too many. Only 01.rg counts, which gives two
    // layers with layer 0 filled in, and the eight characters of "trailing" are dropped with a
    // warning.
    const Built big = buildNamed(folder, "big", 8, 4);
    ASSERT_NE(big.map, nullptr) << big.error;
    EXPECT_EQ(big.map->getLayerCount(), 2);
    EXPECT_EQ(big.map->getLayers()[1], layerOf(8, 4, '0'));
    EXPECT_TRUE(hasLine(big.lines, "WARNING] skipped <256.rg>: a map holds at most 256 layers"));
    EXPECT_TRUE(hasLine(big.lines, "WARNING] skipped <01.rg.tmp>: not a layer file"));
    EXPECT_TRUE(hasLine(big.lines, "WARNING] layer <01.rg> is longer than a layer"));

    // A map without a folder, and a folder that cannot be written, report the failed save.
    const bridge unnamed(8, 4, 1, ResourceTables{});
    EXPECT_TRUE(hasLine(outputLines([&] { EXPECT_FALSE(unnamed.saveLayer("00", 0)); }),
                        "ERROR] the map has no folder"));
    // A folder where the temporary file should go makes the write fail, even for root.
    std::filesystem::create_directories(folder.path() / "maps/big/8x4/05.rg.tmp");
    EXPECT_TRUE(hasLine(outputLines([&] { EXPECT_FALSE(big.map->saveLayer(layerOf(8, 4, '0'), 5)); }),
                        "ERROR] cannot write <"));
    // The failed write must not leave a layer file under the final name.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "maps/big/8x4/05.rg"));
}

TEST(MapFolder, StrayEntriesAreSkippedOnceEachAndTheLayersLoad) {
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    const std::filesystem::path map = folder.path() / "maps/stray/8x4";
    const std::string layer = layerOf(8, 4, '0').replace(0, 8, "00001000");
    folder.write("maps/stray/8x4/00.rg", layer);
    folder.write("maps/stray/8x4/02.rg", layer);
    // Layer names have two digits, with a third only where the number needs it, so 7.rg and 007.rg
    // are both refused. The long number does not fit into 64 bits either. All of these files hold
    // ones, so a layer loaded from one by mistake would show.
    const char* strayFiles[] = {"README", "-1.rg", "99999999999999999999.rg", "7.rg", "007.rg", "02.rg.bak"};
    for (const char* name : strayFiles) {
        folder.write("maps/stray/8x4/" + std::string(name), layerOf(8, 4, '1'));
    }
    std::filesystem::create_directories(map / "03.rg");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it like a plain file would hang here.
    ASSERT_EQ(mkfifo((map / "04.rg").c_str(), 0600), 0);

    const Built built = buildNamed(folder, "stray", 8, 4);
    ASSERT_NE(built.map, nullptr) << built.error;
    // Layers 00 and 02 give a count of three; the folder 03.rg and the FIFO 04.rg must not raise
    // it.
    EXPECT_EQ(built.map->getLayerCount(), 3);
    EXPECT_EQ(built.map->getLayers()[0], layer);
    EXPECT_EQ(built.map->getLayers()[2], layer);
    std::vector<std::string> skipped(std::begin(strayFiles), std::end(strayFiles));
    skipped.insert(skipped.end(), {"03.rg", "04.rg"});
    for (const std::string& name : skipped) {
        // The angle brackets are part of the search text, since a bare "7.rg" would also be found
        // in the line for 007.rg.
        EXPECT_EQ(std::count_if(built.lines.begin(), built.lines.end(),
                                [&](const std::string& line) {
                                    return line.find("WARNING] skipped <" + name + ">") != std::string::npos;
                                }),
                  1)
            << name << testing::PrintToString(built.lines);
    }
}

TEST(MapFolder, LineEndsInALayerFileAreNotPartOfTheLayer) {
    std::string rows;
    for (int z = 0; z < 4; ++z) {
        rows += "10100000" + std::string(56, '0') + "\n";
    }
    std::string crlfRows;
    for (const char c : rows) {
        crlfRows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string plain = rows;
    std::erase(plain, '\n');
    // The texts have 260, 264 and 258 characters for a layer of 256. All exceed the length only by
    // their line ends, so they must load without the warning about an overlong file.
    for (const std::string& text : {rows, crlfRows, plain + "\r\n"}) {
        TemporaryFolder folder;
        copyFixtureResources(folder.path());
        folder.write("maps/lines/8x4/00.rg", text);
        const Built built = buildNamed(folder, "lines", 8, 4);
        ASSERT_NE(built.map, nullptr) << built.error;
        ASSERT_EQ(built.map->getLayerCount(), 1);
        EXPECT_EQ(built.map->getLayers()[0], plain) << testing::PrintToString(text);
        EXPECT_FALSE(hasLine(built.lines, "longer than a layer")) << testing::PrintToString(text);
    }
}

TEST(MapFolder, PrintMapLayout) {
    bridge map(32, 32, 1, tablesWithCollisionCodes({0}));
    ASSERT_TRUE(map.createVoxel({0, 2, 31}, {0, 0, 1, 0, 1}, false));
    std::vector<std::string> lines = outputLines([&] { map.printMap(2); });
    ASSERT_EQ(lines.size(), 33u);
    // The header is twice as wide as the map: 26 + 12 + 26 = 64 for 32 voxels, as 2 + 12 + 2 = 16
    // for 8.
    EXPECT_EQ(lines[0], std::string(26, '=') + " LAYER <02> " + std::string(26, '='));
    EXPECT_EQ(lines[1], std::string(256, '0'));
    EXPECT_EQ(lines[32], "00101000" + std::string(248, '0'));

    lines = outputLines([&] { map.printMap(5); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ERROR] layer does not exist"), std::string::npos);
    EXPECT_NE(lines[0].find(" [          printMap:bridge.cpp:"), std::string::npos) << lines[0];
    // A voxel in layer 2 means three layers, each with a header and 32 rows.
    EXPECT_EQ(outputLines([&] { map.printAllLayers(); }).size(), 3u * 33u);
}
