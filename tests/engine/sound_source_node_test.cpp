/*
 * Checks a sound source as a scene node: its voice takes the position of the parent it hangs on,
 * deletion silences it, and a clone copies its settings without its playing state.
 */
#include <gtest/gtest.h>

#include "engine/data_folder.h"
#include "engine/node_dummy.h"
#include "engine/sound_source.h"
#include "engine/world.h"

namespace {

using engine::SoundSource;

TEST(SoundSourceNodeTest, SoundsFromWhereItsParentStandsAndFallsSilentWithIt) {
    auto character = engine::NodeDummy::create();
    auto footsteps = SoundSource::create("footsteps.wav", 0);
    EXPECT_EQ(footsteps->getType(), engine::Node::SOUND_SOURCE);
    EXPECT_EQ(footsteps->getSampleName(), engine::DataFolder::resolve("footsteps.wav"));
    footsteps->setMinDistance(0.0f);
    footsteps->setMaxDistance(12.0f);
    footsteps->setLoop(1);
    footsteps->setParent(character);
    // The parent moves after the child is attached, so the voice must follow later moves too.
    character->setWorldPosition({3.0f, 4.0f, 0.0f});
    EXPECT_EQ(footsteps->getVoice().getWorldPosition(), engine::vec3(3.0f, 4.0f, 0.0f));

    footsteps->play();
    EXPECT_TRUE(footsteps->isPlaying());
    character->deleteLater();
    // deleteLater takes effect here, and the child goes with its parent. The handle can still be
    // dereferenced to query the silenced voice.
    engine::World::updateDeletions();
    EXPECT_TRUE(footsteps.isDeleted());
    EXPECT_FALSE(footsteps->isPlaying());
    EXPECT_EQ(footsteps->getVoice().getGainAt(0.0f), 0.0f);
}

TEST(SoundSourceNodeTest, CloneKeepsTheSoundButStartsSilent) {
    auto cast = SoundSource::create("cast.wav");
    cast->setGain(0.15f);
    cast->setOcclusion(0);
    cast->play();
    auto copy = SoundSource::cast(cast->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getSampleName(), cast->getSampleName());
    EXPECT_FLOAT_EQ(copy->getGain(), 0.15f);
    EXPECT_FALSE(copy->isPlaying());
    // Casting a node of another type gives an empty handle.
    EXPECT_FALSE(SoundSource::cast(engine::NodeDummy::create()));
    cast->deleteLater();
    copy->deleteLater();
    engine::World::updateDeletions();
}

}  // namespace
