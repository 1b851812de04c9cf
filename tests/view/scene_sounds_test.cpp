/*
 * Checks how the scene's sound table creates, reuses, stops and deletes its sources. Sources are
 * found by a key made from the node's name and the file, from the file alone for global sounds, or
 * from the name and a suffix for footsteps. Tests step engine frames to let the short test sound
 * run out and to carry out deferred deletions, then look at the sources through the table or
 * through pointers they kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/node_dummy.h"
#include "scene_fixture.h"

namespace {

class SceneSoundsTest : public SceneWorldTest {
  protected:
    // The name matters because it is the first half of the sound's key: "alice" and "jump.wav"
    // give "alicejump.wav".
    static engine::NodePtr namedNode(const std::string& name) {
        engine::NodeDummyPtr node = engine::NodeDummy::create();
        node->setName(name);
        return node;
    }
    // Dereferences the lookup directly, so the key must already be in the table.
    int starts(const std::string& key) { return world->sounds.find(key)->getVoice().getNumStarts(); }
};

TEST_F(SceneSoundsTest, EachNodeHasItsOwnSourcePerFileAndAnEndedOneIsReplayed) {
    const engine::NodePtr alice = namedNode("alice");
    const engine::NodePtr bob = namedNode("bob");
    world->sounds.playSoundAtNode(alice, "jump.wav");
    world->sounds.playSoundAtNode(bob, "jump.wav");
    const engine::SoundSourcePtr aliceJump = world->sounds.find("alicejump.wav");
    ASSERT_TRUE(aliceJump && world->sounds.find("bobjump.wav"));
    EXPECT_FALSE(aliceJump == world->sounds.find("bobjump.wav"));
    EXPECT_EQ(aliceJump->getParent(), alice);
    EXPECT_FLOAT_EQ(aliceJump->getGain(), 0.15f);
    EXPECT_FLOAT_EQ(aliceJump->getMaxDistance(), 12.0f);

    // Still playing: the same source goes on and is not started again.
    world->sounds.playSoundAtNode(alice, "jump.wav");
    EXPECT_EQ(world->sounds.find("alicejump.wav"), aliceJump);
    EXPECT_EQ(starts("alicejump.wav"), 1);
    // The tenth of a second has passed: it has ended, and plays again from the start.
    engine::testing::stepFrames(10, 0.02);
    // Ten steps of 0.02 s make 0.2 s, twice the length of the sound.
    EXPECT_FALSE(aliceJump->isPlaying());
    world->sounds.playSoundAtNode(alice, "jump.wav");
    EXPECT_TRUE(aliceJump->isPlaying());
    EXPECT_EQ(starts("alicejump.wav"), 2);
    EXPECT_EQ(starts("bobjump.wav"), 1);

    // A source deleted with its node is made again.
    alice->deleteLater();
    // Deletion is deferred, so the node and its attached source go only with this frame. The next
    // node has the same name and therefore the same key, which must not lead back to the old
    // source.
    engine::testing::stepFrame();
    const engine::NodePtr again = namedNode("alice");
    world->sounds.playSoundAtNode(again, "jump.wav");
    EXPECT_FALSE(world->sounds.find("alicejump.wav") == aliceJump);
    EXPECT_EQ(world->sounds.find("alicejump.wav")->getParent(), again);
}

TEST_F(SceneSoundsTest, GlobalSoundsAreHeardEverywhereAndKeyedByFile) {
    world->sounds.playSound("jump.wav");
    const engine::SoundSourcePtr global = world->sounds.find("jump.wav");
    ASSERT_TRUE(global);
    EXPECT_FALSE(global->getParent());
    // Half the gain of a sound played at a node.
    EXPECT_FLOAT_EQ(global->getGain(), 0.075f);
    // With the minimum distance as large as the maximum, the volume does not fall off anywhere
    // within that range.
    EXPECT_FLOAT_EQ(global->getMinDistance(), 9999.0f);
    EXPECT_FLOAT_EQ(global->getMaxDistance(), 9999.0f);
    EXPECT_EQ(global->getLoop(), 0);
    engine::testing::stepFrames(10, 0.02);
    world->sounds.playSound("jump.wav");
    EXPECT_EQ(starts("jump.wav"), 2);
}

TEST_F(SceneSoundsTest, StopAllSilencesEverySourceAndClearDeletesThem) {
    const engine::NodePtr alice = namedNode("alice");
    world->sounds.playSoundAtNode(alice, "jump.wav");
    world->sounds.playSound("jump.wav");
    world->sounds.startFootsteps("alice", alice);
    // The pointers are taken now because clear() empties the table, and later checks still need to
    // ask whether each source exists.
    const std::vector<engine::SoundSourcePtr> sources{world->sounds.find("alicejump.wav"),
                                                      world->sounds.find("jump.wav"), world->sounds.find("alice_RUN")};
    for (const engine::SoundSourcePtr& source : sources) {
        ASSERT_TRUE(source && source->isPlaying());
    }

    // The match has ended: everything falls silent but stays for the result sound's frame.
    world->sounds.stopAll();
    for (const engine::SoundSourcePtr& source : sources) {
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(source.isValid());
    }

    // The match is cleared: the sources leave the world with the frame, not only the table.
    world->sounds.clear();
    // The sources are still valid until this frame runs the deferred deletions.
    engine::testing::stepFrame();
    for (const engine::SoundSourcePtr& source : sources) {
        EXPECT_FALSE(source.isValid());
    }
    EXPECT_FALSE(world->sounds.find("jump.wav"));
    // Clearing removes the sources but leaves the node they were attached to.
    EXPECT_TRUE(alice.isValid());
}

// Needs no world or engine, since the lookup is a static function of the model name. Several
// models share a file: neutral and black hits both give "auto_hit.wav", and both scores give
// "score.wav".
TEST(SceneSoundsTable, EffectModelsNameTheirSounds) {
    const std::pair<const char*, const char*> cases[] = {
        {"particlesNeutral", "auto.wav"},   {"particlesBlackHit", "auto_hit.wav"},
        {"particlesNeutralHit", "auto_hit.wav"}, {"particlesPurpleHit", "purple_hit.wav"},
        {"particlesBlue", "blue.wav"},      {"particlesRedScore", "score.wav"},
        {"particlesBlueScore", "score.wav"}, {"deflect", "deflect.wav"},
        {"turretRedCore", ""},              {"none", ""},
        {"anime01", ""},                    {"", ""},
    };
    for (const auto& [model, sound] : cases) {
        EXPECT_EQ(SceneSounds::soundForEffect(model), sound) << model;
    }
}

}  // namespace
