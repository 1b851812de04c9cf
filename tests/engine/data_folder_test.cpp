/*
 * Checks how DataFolder turns the names that game code uses into paths under one root, and that
 * names leading out of the root are refused. The first tests look at the resolved text alone; the
 * later ones go through the image, node and sound loaders to show that they obey the same rule.
 * The root is shared by the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data_folder.h"
#include "engine/image.h"
#include "engine/node_file.h"
#include "engine/testing.h"
#include "engine/sound_voice.h"

namespace {

using engine::DataFolder;

class DataFolderTest : public ::testing::Test {
  protected:
    // An empty root brings back the default "../data". Without this reset the next test would
    // inherit the root set here, and the first check of the test below would depend on the running
    // order.
    void TearDown() override { DataFolder::setRoot(""); }
};

TEST_F(DataFolderTest, ThreeSpellingsOfADataFileMeanTheSameFile) {
    EXPECT_EQ(DataFolder::getRoot(), "../data");
    DataFolder::setRoot("/srv/game/data");
    for (const char* name : {"star.node", "../data/star.node", "./../data/star.node"}) {
        EXPECT_EQ(DataFolder::resolve(name), "/srv/game/data/star.node") << name;
    }
    DataFolder::setRoot("");
    EXPECT_EQ(DataFolder::resolve("bgm.mp3"), "../data/bgm.mp3");
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderResolveToNothing) {
    DataFolder::setRoot("/srv/game/data");
    // A refused name resolves to an empty string. "/srv/game/database.node" begins with the same
    // characters as the root but is no child of it, so comparing prefixes alone would let it in.
    // "meshes/../star.node" goes down one level and up one, never leaves the root, and keeps its
    // spelling.
    const struct {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"../outside.node", ""},
        {"./../outside.node", ""},
        {"../data/../outside.node", ""},
        {"meshes/../../outside.node", ""},
        {"/etc/passwd", ""},
        {"/srv/game/data/../secret.node", ""},
        {"/srv/game/database.node", ""},
        {"meshes/../star.node", "/srv/game/data/meshes/../star.node"},
        // A name the folder already resolved stays as it is.
        {"/srv/game/data/star.node", "/srv/game/data/star.node"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolder::resolve(c.name), c.resolved) << c.name;
    }
}

TEST_F(DataFolderTest, ARefusedNameIsToldOnceByItsOwnText) {
    DataFolder::setRoot("/srv/game/data");
    // Starts from an empty record, so that names resolved by earlier tests have no influence on
    // what is printed here.
    DataFolder::clearResolvedPaths();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(engine::Image::create("../../secret/key.png")->isLoaded());
    EXPECT_EQ(DataFolder::resolve("../../secret/key.png"), "");
    EXPECT_EQ(DataFolder::resolve("inside.png"), "/srv/game/data/inside.png");
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string warning =
        "Data folder: \"../../secret/key.png\" lies outside \"/srv/game/data\"; not read\n";
    // The first and last match are the same when the warning appears once, but also when it does
    // not appear at all, so the next check is needed too.
    EXPECT_EQ(output.find(warning), output.rfind(warning)) << output;
    EXPECT_NE(output.find(warning), std::string::npos) << output;
    EXPECT_EQ(output.find("inside.png"), std::string::npos) << output;
}

TEST_F(DataFolderTest, AFileOutsideTheFolderIsMissingToTheLoaders) {
    // The process id keeps parallel runs apart. The root is a subfolder, so its parent can hold
    // the outside file and still be removed as a whole at the end.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("brackwater_data_" + std::to_string(getpid())) / "data";
    std::filesystem::create_directories(root);
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before a loader opens it.
    std::ofstream(root.parent_path() / "outside.node") << R"({"root": {"type": "dummy"}})";
    std::ofstream(root / "inside.node") << R"({"root": {"type": "dummy"}})";
    DataFolder::setRoot(root.string());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(engine::NodeFile::load("inside.node"));
    EXPECT_FALSE(engine::NodeFile::load("../outside.node"));
    // The file exists and the path is absolute, so a failed load here comes from the refusal and
    // not from a missing file.
    EXPECT_FALSE(engine::NodeFile::load((root.parent_path() / "outside.node").c_str()));
    testing::internal::GetCapturedStdout();
    engine::testing::stop();
    std::filesystem::remove_all(root.parent_path());
}

TEST_F(DataFolderTest, LoadersFindBareNamesInTheDataFolder) {
    DataFolder::setRoot(BRACKWATER_DATA_DIR);
    EXPECT_TRUE(engine::Image::create("invisible.png")->isLoaded());
    EXPECT_TRUE(engine::Image::create("./../data/cursor.png")->isLoaded());
    engine::SoundVoice music;
    music.setFile("bgm.mp3", false);
    EXPECT_EQ(music.getFile(), std::string(BRACKWATER_DATA_DIR) + "/bgm.mp3");
}

}  // namespace
