/*
 * Checks how the resource tree is read into tables of shapes, textures, rotations, codes and brush
 * presets, and how the number reader treats bad text. Missing folders or presets stop the load
 * with an error text, while a table that is damaged or does not fit the shapes only causes a
 * warning and the rest loads. The tests damage a temporary copy of the fixtures in one place, load
 * it through the local helper, and look at the tables, the error and the printed lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

#include "number_list.h"
#include "resource_tables.h"
#include "voxel_test_support.h"

namespace {

// Captures the printed lines even when the caller does not ask for them, which keeps expected
// warnings out of the test output. An empty result means the load stopped and error says why.
std::optional<ResourceTables> load(const std::string& root, std::string& error,
                                   std::vector<std::string>* lines = nullptr) {
    std::optional<ResourceTables> tables;
    const std::vector<std::string> output = outputLines([&] { tables = ResourceTables::load(root, error); });
    if (lines != nullptr) {
        *lines = output;
    }
    return tables;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

TEST(ResourceTables, FixtureTreeWithItsLimits) {
    std::string error;
    const std::optional<ResourceTables> tables = load(BRACKWATER_FIXTURES_DIR "/res", error);
    ASSERT_TRUE(tables) << error;
    const std::string root = BRACKWATER_FIXTURES_DIR "/res";
    EXPECT_EQ(tables->shapes,
              (std::vector<std::string>{root + "/shapes/00_cube.mesh", root + "/shapes/01_ramp.mesh",
                                        root + "/shapes/02_spinner.mesh"}));
    // 20 textures: the first 16 in sorted order.
    ASSERT_EQ(tables->tx1Files.size(), 16u);
    EXPECT_EQ(tables->tx1Files.front(), root + "/img/tx1/00_texture.mat");
    EXPECT_EQ(tables->tx1Files.back(), root + "/img/tx1/15_texture.mat");
    EXPECT_EQ(tables->tx2Files.size(), 2u);
    // 20 rotations: 16 kept; 200 collision codes: 137 kept.
    ASSERT_EQ(tables->rotations.size(), 3u);
    EXPECT_EQ(tables->rotations[2].size(), 16u);
    // The sixteenth rotation is the last one kept: 15 steps of 22.5 degrees are 337.5.
    EXPECT_EQ(tables->rotations[2][15], (Vec3f{0, 0, 337.5f}));
    EXPECT_EQ(tables->rotations[1][5], (Vec3f{180, 0, 90}));
    EXPECT_EQ(tables->collisions[2].size(), 137u);
    EXPECT_EQ(tables->rotationsCollisions[2].size(), 14u);
    EXPECT_EQ(tables->rotationsRamps[2].size(), 10u);
    EXPECT_EQ(tables->rotationsMirrored[2].size(), 16u);
    EXPECT_EQ(tables->collisions[1], (std::vector<int>{2, 1, 4, 3, 102, 101, 104, 103}));
    // The cut-short last triple is no preset.
    EXPECT_EQ(tables->materials, (std::vector<int>{1, 0, 1, 2, 1, 3, 0, 0, 4}));
    // Shape 1 has eight codes, so index 7 is the last and 8 is already outside. A shape or index
    // out of range, negative ones included, gives an empty optional.
    EXPECT_EQ(tables->collisionCode(1, 7), 103);
    EXPECT_FALSE(tables->collisionCode(1, 8));
    EXPECT_FALSE(tables->collisionCode(3, 0));
    EXPECT_FALSE(tables->footprintCode(2, 14));
    EXPECT_FALSE(tables->footprintCode(-1, 0));
}

TEST(ResourceTables, MissingFoldersAndPresetsStopTheLoad) {
    const struct {
        const char* removed;
        const char* reason;
    } cases[] = {
        {"shapes", "cannot list"},
        {"img/tx2", "cannot list"},
        {"rotations", "cannot list"},
        {"collisions", "cannot list"},
        {"rotations_mirrored", "cannot list"},
        {"materials.rg", "cannot open the brush presets"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh copy, so only one thing is missing at a time and the reason can
        // be tied to it.
        TemporaryFolder folder;
        copyFixtureResources(folder.path());
        std::filesystem::remove_all(folder.path() / c.removed);
        std::string error;
        EXPECT_FALSE(load(folder.path().string(), error)) << c.removed;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    // Two numbers can be read but do not fill a triple, which is as fatal as a missing file.
    folder.write("materials.rg", "1 0\n");
    std::string error;
    EXPECT_FALSE(load(folder.path().string(), error));
    EXPECT_NE(error.find("hold no (tx1, tx2, material) triple"), std::string::npos) << error;
}

TEST(ResourceTables, TablesThatDoNotFitTheShapesAreReported) {
    TemporaryFolder folder;
    copyFixtureResources(folder.path());
    // Without this file, shape 2 has no collision codes. The load still succeeds, and a lookup for
    // that shape comes back empty.
    std::filesystem::remove(folder.path() / "collisions/02_spinner.rg");
    folder.write("rotations_mirrored/01_ramp.rg", "2 3 0\n");
    std::string error;
    std::vector<std::string> lines;
    const std::optional<ResourceTables> tables = load(folder.path().string(), error, &lines);
    ASSERT_TRUE(tables) << error;
    EXPECT_TRUE(anyLineHas(lines, "WARNING] collisions has 2 files for 3 shapes"))
        << testing::PrintToString(lines);
    EXPECT_TRUE(anyLineHas(lines, "rotations_mirrored of shape 1 has 3 codes for 8 rotations"));
    EXPECT_FALSE(tables->collisionCode(2, 0));
}

TEST(ResourceTables, ABadTableIsReportedOnceAndTheRestLoads) {
    enum class Kind { text, linkToDevZero, fifo };
    // The text before the digits has 9 characters, so the whole is exactly 1 MiB: a bad word early
    // on with a very long run of digits behind it.
    const std::string oopsMiB = "1 2 oops " + std::string((1 << 20) - 9, '3');
    // The byte order mark is a literal of its own because a hex escape takes every hex digit that
    // follows, and would swallow the 2. The zero bytes need a sized string, as a plain literal
    // would end at the first one.
    const struct {
        const char* table;
        Kind kind;
        std::string text;
    } cases[] = {
        {"rotations/01_ramp.rg", Kind::text, "x"},
        {"collisions/01_ramp.rg", Kind::text, "\xEF\xBB\xBF" "2 1 4 3"},
        {"rotations/01_ramp.rg", Kind::text, "0 0 nan"},
        {"rotations_ramps/01_ramp.rg", Kind::text, std::string(64, '\0')},
        {"collisions/01_ramp.rg", Kind::text, oopsMiB},
        {"rotations/01_ramp.rg", Kind::text, oopsMiB},
        {"rotations_mirrored/01_ramp.rg", Kind::linkToDevZero, ""},
        {"collisions/01_ramp.rg", Kind::fifo, ""},
    };
    for (const auto& c : cases) {
        // Twelve characters are enough to tell the cases apart and keep the 1 MiB text out of a
        // failure message.
        SCOPED_TRACE(std::string(c.table) + " " + c.text.substr(0, 12));
        TemporaryFolder folder;
        copyFixtureResources(folder.path());
        const std::filesystem::path table = folder.path() / c.table;
        // The fixture's file has to go first, because neither a link nor a FIFO can be created
        // under a name that exists.
        std::filesystem::remove(table);
        if (c.kind == Kind::text) {
            folder.write(c.table, c.text);
        } else if (c.kind == Kind::linkToDevZero) {
            // Reading /dev/zero never reaches an end, so a loader that reads up to the end of the
            // file would not return.
            std::filesystem::create_symlink("/dev/zero", table);
        } else {
            ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
        }
        std::string error;
        std::vector<std::string> lines;
        const std::optional<ResourceTables> tables = load(folder.path().string(), error, &lines);
        ASSERT_TRUE(tables) << error;
        EXPECT_EQ(tables->shapes.size(), 3u);
        // The damaged table keeps its place in the list, so the number of shapes and rotation
        // tables still agrees.
        EXPECT_EQ(tables->rotations.size(), 3u);
        // Only warnings with the path of this table count, since the fixtures cause a warning of
        // their own.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find("WARNING]") != std::string::npos &&
                                           line.find(table.string()) != std::string::npos;
                                }),
                  1)
            << testing::PrintToString(lines);
    }
}

TEST(NumberList, ReadsUntilTheLimitOrTheFirstNonNumber) {
    const struct {
        std::string_view text;
        std::size_t limit;
        std::vector<int> values;
        std::string_view stoppedAt;
    } cases[] = {
        {"1 2\n3\t4", 10, {1, 2, 3, 4}, ""},
        {"1 2 3 4", 3, {1, 2, 3}, ""},
        {"  -7 +8 x 9", 10, {-7, 8}, "x"},
        {"5 12abc 6", 10, {5}, "12abc"},
        {"1 99999999999 2", 10, {1}, "99999999999"},
        {"1 2.5 3", 10, {1}, "2.5"},
        {"", 10, {}, ""},
    };
    // A word is taken whole or not at all: "12abc" does not give 12, nor "2.5" give 2. A number
    // beyond the int range stops the reading, where logger::toInt would return the nearest limit.
    // Stopping at the limit leaves stoppedAt empty.
    for (const auto& c : cases) {
        const NumberList::Ints read = NumberList::readInts(c.text, c.limit);
        EXPECT_EQ(read.values, c.values) << c.text;
        EXPECT_EQ(read.stoppedAt, c.stoppedAt) << c.text;
    }
}

TEST(NumberList, FloatsRefuseNonFiniteValuesAndIgnoreTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    // A comma locale must not change how "0.5" reads, where one is installed.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const NumberList::Floats read = NumberList::readFloats("0.5 -90 1e2 nan 4", 10);
    // Restored before the checks, as the locale belongs to the whole process and would reach the
    // tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(read.values, (std::vector<float>{0.5f, -90.0f, 100.0f}));
    EXPECT_EQ(read.stoppedAt, "nan");
    // 1e39 is beyond the largest float, about 3.4e38, and counts as non-finite. "0,5" is refused
    // as a whole and not read as 0.
    for (const std::string_view refused : {"inf", "1e39", "-infinity", "0,5"}) {
        EXPECT_TRUE(NumberList::readFloats(refused, 10).values.empty()) << refused;
    }
}
