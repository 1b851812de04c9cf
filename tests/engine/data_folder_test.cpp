#include <gtest/gtest.h>

#include "engine/data_folder.h"
#include "engine/image.h"
#include "engine/sound_voice.h"

namespace {

using engine::DataFolder;

class DataFolderTest : public ::testing::Test {
  protected:
    void TearDown() override { DataFolder::setRoot(""); }
};

TEST_F(DataFolderTest, ThreeSpellingsOfADataFileMeanTheSameFile) {
    EXPECT_EQ(DataFolder::getRoot(), "../data");
    DataFolder::setRoot("/srv/game/data");
    for (const char* name : {"star.node", "../data/star.node", "./../data/star.node"}) {
        EXPECT_EQ(DataFolder::resolve(name), "/srv/game/data/star.node") << name;
    }
    EXPECT_EQ(DataFolder::resolve("/tmp/elsewhere.png"), "/tmp/elsewhere.png");
    DataFolder::setRoot("");
    EXPECT_EQ(DataFolder::resolve("bgm.mp3"), "../data/bgm.mp3");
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
