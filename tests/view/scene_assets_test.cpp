/*
 * Checks that SceneAssets keeps one hidden original per node path, hands out independent visible
 * copies on request, and remembers material lookups, failed ones included. Both tests run on
 * fixture data in a headless engine.
 */
#include "scene_assets.h"

#include <gtest/gtest.h>

#include "engine/materials.h"
#include "engine/scene_test_support.h"

namespace {

class SceneAssetsTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    }
    SceneAssets assets;
};

TEST_F(SceneAssetsTest, OriginalIsLoadedOnceAndStaysHiddenWhileClonesAreOwnVisibleCopies) {
    // With false the shared original is returned, and asking again must give the same node. With
    // true a new copy is made.
    const engine::NodeReferencePtr original = assets.getNode("small_star.node", false);
    ASSERT_TRUE(original);
    EXPECT_FALSE(original->isEnabled());
    EXPECT_EQ(assets.getNode("small_star.node", false), original);

    const engine::NodeReferencePtr first = assets.getNode("small_star.node", true);
    const engine::NodeReferencePtr second = assets.getNode("small_star.node", true);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first == original);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getNodePath(), "small_star.node");
    ASSERT_TRUE(first->getReference());
    // The copy must have its own content as well, or changes made inside one would show in the
    // others.
    EXPECT_FALSE(first->getReference() == original->getReference());
    // Making copies must not switch on the original they come from.
    EXPECT_FALSE(original->isEnabled());
}

TEST_F(SceneAssetsTest, MaterialComesFromTheDataFolderAndAMissingOneIsLookedUpOnce) {
    EXPECT_EQ(assets.getMaterial("red.mat"), engine::Materials::findMaterialByPath("red.mat"));
    ASSERT_TRUE(assets.getMaterial("red.mat"));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(assets.getMaterial("no_such.mat"));
    const std::string firstLookup = testing::internal::GetCapturedStdout();
    EXPECT_NE(firstLookup.find("no_such.mat"), std::string::npos);

    // The engine forgets its files; the failed lookup is still kept here.
    engine::Materials::clearCache();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(assets.getMaterial("no_such.mat"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
