/*
 * Checks how graphics settings travel between text, a settings struct and a file on disk. The
 * first two tests call the pure text functions with literal input, while the folder tests save and
 * load a real file in a temporary folder made anew for each test. They also pin what happens on
 * missing, unreadable and oversized files.
 */
#include "graphics_settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kStandard = "../data/lowlowlow.render";
constexpr const char* kEnhanced = "../data/highhighhigh.render";
// Equals the fallback for a 1920x1080 size passed to parse or load, so a case expecting it says
// that the text was rejected as a whole.
const GraphicsSettings kDefaults{1920, 1080, true, kStandard};

struct ParseCase {
    const char* name;
    std::string text;
    GraphicsSettings expected;
};

TEST(GraphicsSettingsFileTest, FileTextsToSettings) {
    // Without a usable width and height the whole text is dropped: "fidelity only" names the
    // enhanced preset yet expects kDefaults with the standard one. With a usable size, a missing
    // fullscreen line means false, not the default true.
    const std::vector<ParseCase> cases = {
        {"all four",
         "height=900\nwidth=1600\nfullscreen=true\nfidelity=../data/highhighhigh.render\n",
         {1600, 900, true, kEnhanced}},
        // An empty or unknown preset becomes the standard one: the engine needs a preset file.
        {"size only", "width=1920\nheight=1080\n", {1920, 1080, false, kStandard}},
        {"unknown preset", "width=1280\nheight=720\nfidelity=/etc/passwd\n", {1280, 720, false, kStandard}},
        {"fidelity only", "fidelity=\nfidelity=../data/highhighhigh.render\n", kDefaults},
        {"crlf",
         "height=720\r\nwidth=1280\r\nfullscreen=true\r\nfidelity=../data/highhighhigh.render\r\n",
         {1280, 720, true, kEnhanced}},
        {"capital True", "width=1280\nheight=720\nfullscreen=True\n", {1280, 720, false, kStandard}},
        {"later line wins, other keys ignored",
         "height=900\nspeed=3\nheight=1000\nwidth=1280\nnoequals\n",
         {1280, 1000, false, kStandard}},
        {"blanks, sign and trailing junk", "width=  +1920x\nheight=1080px\n", {1920, 1080, false, kStandard}},
        {"no digits", "width=abc\nheight=1080\n", kDefaults},
        {"beyond int", "width=99999999999\nheight=1080\n", kDefaults},
        {"negative", "width=-100\nheight=1080\n", kDefaults},
        {"too large a window", "width=100000\nheight=1080\n", kDefaults},
        {"junk bytes", std::string("\x00\xff\x01=\n=\nwidth\xfe=3\n", 12), kDefaults},
        {"empty", "", kDefaults},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(GraphicsSettingsFile::parse(c.text, 1920, 1080), c.expected) << c.name;
    }
}

TEST(GraphicsSettingsFileTest, WrittenInTheFileOrderHeightFirst) {
    // The struct takes width first but the text puts height first, so swapped numbers would show
    // here.
    EXPECT_EQ(GraphicsSettingsFile::format(kDefaults),
              "height=1080\nwidth=1920\nfullscreen=true\nfidelity=../data/lowlowlow.render\n");
    EXPECT_EQ(GraphicsSettingsFile::format({1280, 720, false, kEnhanced}),
              "height=720\nwidth=1280\nfullscreen=false\nfidelity=../data/highhighhigh.render\n");
}

class GraphicsSettingsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("igs_file_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string path() const { return (folder_ / "igs.cfg").string(); }

    std::filesystem::path folder_;
};

TEST_F(GraphicsSettingsFolderTest, AMissingFileGivesTheDefaultsAndASaveCreatesIt) {
    const GraphicsSettingsFile::Loaded loaded = GraphicsSettingsFile::load(path(), 2560, 1440);
    EXPECT_TRUE(loaded.readable);
    EXPECT_EQ(loaded.settings, (GraphicsSettings{2560, 1440, true, kStandard}));
    std::string error;
    ASSERT_TRUE(GraphicsSettingsFile::save(path(), loaded.settings, error)) << error;
    // The fallback size is now 1x1, so equality can come only from the values saved in the file.
    EXPECT_EQ(GraphicsSettingsFile::load(path(), 1, 1).settings, loaded.settings);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(GraphicsSettingsFolderTest, AnUnreadableFileIsReportedAndLeftAlone) {
    // A directory in the file's place cannot be read or replaced as a file, whatever rights the
    // test runs with.
    std::filesystem::create_directory(path());
    const GraphicsSettingsFile::Loaded loaded = GraphicsSettingsFile::load(path(), 1920, 1080);
    EXPECT_FALSE(loaded.readable);
    EXPECT_EQ(loaded.settings, kDefaults);
    std::string error;
    EXPECT_FALSE(GraphicsSettingsFile::save(path(), kDefaults, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(GraphicsSettingsFolderTest, OnlyTheFirst64KibAreRead) {
    {
        // The inner scope closes the stream, which flushes the text before load reads it.
        std::ofstream file(path(), std::ios::binary);
        // The filler is 71680 bytes, more than the 65536 read, so the last line lies beyond the
        // limit. Were it read, the later width would win and give 1920.
        file << "width=1280\nheight=720\n" << std::string(70 * 1024, '#') << "\nwidth=1920\n";
    }
    EXPECT_EQ(GraphicsSettingsFile::load(path(), 1920, 1080).settings,
              (GraphicsSettings{1280, 720, false, kStandard}));
}

}  // namespace
