#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation_clip.h"
#include "engine/data_folder.h"
#include "engine/materials.h"
#include "engine/mesh.h"
#include "engine/testing.h"
#include "engine/world.h"

// The scene and the resource caches are process-wide; each test starts from an empty world
// over the fixture data folder and leaves none behind.
class SceneTest : public ::testing::Test {
  protected:
    static std::string fixtureData() { return std::string(BRACKWATER_FIXTURES_DIR) + "/data"; }

    void SetUp() override {
        clearEverything();
        engine::DataFolder::setRoot(fixtureData());
    }
    void TearDown() override {
        clearEverything();
        engine::DataFolder::setRoot({});
    }

  private:
    static void clearEverything() {
        engine::testing::stop();
        engine::Mesh::clearCache();
        engine::Materials::clearCache();
        engine::AnimationClip::clearCache();
    }
};
