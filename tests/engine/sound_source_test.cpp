/*
 * Tests a sound voice against a scripted output device, and the distance and gain arithmetic on
 * its own. A voice passes play and stop to the device set for the whole class, and asks it whether
 * a sound is still running. The scripted device counts starts per voice, which tells a restart
 * from a sound that simply goes on. Tests without the fixture run with no device, where the
 * voice's own state has to suffice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/data_folder.h"
#include "engine/sound_attenuation.h"
#include "engine/sound_device.h"
#include "engine/sound_voice.h"

namespace {

using engine::SoundVoice;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// An audio output whose sounds end when the test says so.
class ScriptedDevice : public engine::SoundDevice {
  public:
    // Voices are told apart by address, so the counts hold for one voice object and not for one
    // sound file.
    void start(SoundVoice& voice) override {
        ++starts[&voice];
        playing[&voice] = true;
    }
    void stop(SoundVoice& voice) override { playing[&voice] = false; }
    // A voice that was never started has no entry and counts as silent; find also avoids adding
    // one, which a const method could not do.
    bool isPlaying(const SoundVoice& voice) const override {
        auto found = playing.find(&voice);
        return found != playing.end() && found->second;
    }

    std::map<const SoundVoice*, int> starts;
    std::map<const SoundVoice*, bool> playing;
};

class SoundSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { SoundVoice::setDevice(&device); }
    // The device is a member of the fixture, so the pointer is cleared before it dies. Voices
    // local to a test body are destroyed earlier, while the device is still set.
    void TearDown() override { SoundVoice::setDevice(nullptr); }

    ScriptedDevice device;
};

TEST_F(SoundSourceTest, PlayOnAPlayingSourceDoesNotRestartIt) {
    SoundVoice footsteps;
    footsteps.setFile("footsteps.wav", false);
    footsteps.setLoop(true);
    // Game code may call play every frame; only the first of these five calls may reach the
    // device.
    for (int frame = 0; frame < 5; ++frame) {
        footsteps.play();
    }
    EXPECT_TRUE(footsteps.isPlaying());
    EXPECT_EQ(device.starts[&footsteps], 1);
}

TEST_F(SoundSourceTest, StoppedOrFinishedSourceStartsOver) {
    SoundVoice jump;
    jump.play();
    jump.stop();
    EXPECT_FALSE(jump.isPlaying());
    EXPECT_FALSE(device.playing[&jump]);
    jump.play();
    EXPECT_EQ(device.starts[&jump], 2);

    // The voice was not told that the sound ended, so isPlaying has to ask the device.
    device.playing[&jump] = false;  // played to its end
    EXPECT_FALSE(jump.isPlaying());
    jump.play();
    EXPECT_EQ(device.starts[&jump], 3);
}

TEST_F(SoundSourceTest, DestroyedSourceStopsSounding) {
    // Used only as a map key after the voice is gone, never dereferenced.
    const SoundVoice* address = nullptr;
    {
        SoundVoice death;
        address = &death;
        death.play();
    }
    EXPECT_FALSE(device.playing[address]);
}

// An owner that can be deleted the way the scene deletes nodes.
class DeletableOwner : public engine::EngineObject {
  public:
    void deleteNow() { markDeleted(); }
};

TEST_F(SoundSourceTest, DeletedOwnerSilencesItsVoice) {
    DeletableOwner owner;
    SoundVoice footsteps;
    footsteps.setOwner(&owner);
    footsteps.setLoop(true);
    footsteps.setMinDistance(0.0f);
    footsteps.setMaxDistance(12.0f);
    footsteps.play();
    EXPECT_GT(footsteps.getGainAt(1.0f), 0.0f);

    // The owner object still exists here but is marked deleted, which must be enough to mute the
    // voice.
    owner.deleteNow();
    EXPECT_FALSE(footsteps.isPlaying());
    EXPECT_EQ(footsteps.getGainAt(1.0f), 0.0f);
    footsteps.play();
    // The count stays at 1: play after the owner's deletion does not reach the device.
    EXPECT_EQ(device.starts[&footsteps], 1);
}

TEST_F(SoundSourceTest, CopiedSettingsStartSilent) {
    SoundVoice original;
    original.setFile("sounds/cast.wav", true);
    original.setGain(0.15f);
    original.setMinDistance(2.0f);
    original.setMaxDistance(12.0f);
    original.setLoop(true);
    original.play();

    SoundVoice copy;
    // Settings are taken over but not the playing state; the file reads back as a path resolved
    // against the data folder.
    copy.copySettingsFrom(original);
    EXPECT_EQ(copy.getFile(), engine::DataFolder::resolve("sounds/cast.wav"));
    EXPECT_TRUE(copy.isStreamed());
    EXPECT_FLOAT_EQ(copy.getGain(), 0.15f);
    EXPECT_EQ(copy.getMinDistance(), 2.0f);
    EXPECT_EQ(copy.getMaxDistance(), 12.0f);
    EXPECT_TRUE(copy.getLoop());
    EXPECT_FALSE(copy.isPlaying());
}

// Relies on no device being set, which the fixture's TearDown restores after each of its tests.
TEST(SoundHeadlessTest, WithoutADeviceOnlyTheStateIsKept) {
    SoundVoice music;
    music.setFile("bgm.mp3", false);
    music.play();
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST(SoundAttenuationTest, DistancesBetweenMinimumAndMaximum) {
    const struct {
        float distance, minDistance, maxDistance, expected;
    } cases[] = {
        {0.0f, 0.0f, 12.0f, 1.0f},
        {6.0f, 0.0f, 12.0f, 0.5f},
        {12.0f, 0.0f, 12.0f, 0.0f},
        {20.0f, 0.0f, 12.0f, 0.0f},
        {3.0f, 2.0f, 4.0f, 0.5f},
        {1.0f, 2.0f, 4.0f, 1.0f},
        // Global sounds: minimum and maximum 9999.
        {0.0f, 9999.0f, 9999.0f, 1.0f},
        {9999.0f, 9999.0f, 9999.0f, 1.0f},
        {10000.0f, 9999.0f, 9999.0f, 0.0f},
        // A maximum below the minimum cuts off at the maximum.
        {4.0f, 10.0f, 5.0f, 1.0f},
        {7.0f, 10.0f, 5.0f, 0.0f},
        {kNaN, 0.0f, 12.0f, 0.0f},
        {100.0f, 0.0f, kInfinity, 1.0f},
    };
    // Gain falls linearly from minimum to maximum: distance 3 in [2, 4] gives (4 - 3) / (4 - 2) =
    // 0.5. Equal limits leave no slope to divide by, so 9999 is still full and 10000 silent.
    for (const auto& c : cases) {
        const float gain = engine::soundAttenuation(c.distance, c.minDistance, c.maxDistance);
        EXPECT_FLOAT_EQ(gain, c.expected)
            << c.distance << " in [" << c.minDistance << ", " << c.maxDistance << "]";
    }
}

TEST(SoundVoiceTest, GainsAndDistancesFromGameDataAreBounded) {
    SoundVoice voice;
    const struct {
        float requested, expected;
    } gains[] = {
        {0.15f, 0.15f}, {-1.0f, 0.0f}, {kNaN, 0.0f}, {kInfinity, SoundVoice::kMaxGain}, {3.0f, 1.0f}};
    // Negative and NaN requests become 0, while requests that are too large are cut to the upper
    // bound, even an infinite one.
    for (const auto& g : gains) {
        voice.setGain(g.requested);
        EXPECT_FLOAT_EQ(voice.getGain(), g.expected) << g.requested;
    }
    voice.setMinDistance(kNaN);
    voice.setMaxDistance(-4.0f);
    EXPECT_EQ(voice.getMinDistance(), 0.0f);
    EXPECT_EQ(voice.getMaxDistance(), 0.0f);

    // A projectile sound of volley size 0 asks for 0.15 * 2 / 0.
    voice.setGain(0.15f * 2.0f / 0.0f);
    voice.setMinDistance(0.0f);
    voice.setMaxDistance(12.0f);
    // The infinite request was cut to the largest gain, and distance 6 of 12 halves it.
    EXPECT_FLOAT_EQ(voice.getGainAt(6.0f), 0.5f * SoundVoice::kMaxGain);
    EXPECT_FALSE(std::isnan(voice.getGainAt(kNaN)));
}

}  // namespace
