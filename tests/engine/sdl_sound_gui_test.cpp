/*
 * Plays sound files through SDL_mixer and judges the outcome by what the mixer reports: how many
 * channels are busy and how loud they are. The fixture opens an audio device, builds a sound
 * device on it and installs that as the device shared by all voices, so a voice made in a test
 * reaches the mixer through it. Channel counts cover the whole mixer, so they hold only while no
 * other voice is playing. Stereo panning and a device that fails to open are tested without the
 * fixture.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/data_folder.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_sound_device.h"
#include "engine/sdl/stereo_pan.h"
#include "engine/sound_voice.h"

namespace {

using namespace std::chrono_literals;

std::string dataFile(const char* name) {
    return std::string(BRACKWATER_DATA_DIR) + "/" + name;
}

// The real mixer on SDL's dummy output, which consumes sound at the real rate without any
// hardware, so playing, ending and looping behave as with speakers.
class SdlSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before open(), because SDL reads the variable when its audio starts; the 1
        // replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(audio_.open()) << audio_.error();
        engine::SoundVoice::setDevice(&device_);
    }
    // Clears the shared pointer while device_ still exists, as the fixture's members are destroyed
    // only afterwards.
    void TearDown() override { engine::SoundVoice::setDevice(nullptr); }

    engine::sdl::SdlAudioDevice audio_;
    // Holds on to audio_, so it is declared after it: built later, destroyed first.
    engine::sdl::SdlSoundDevice device_{audio_};
};

TEST_F(SdlSoundTest, WavAndMp3PlayAndPlayingAgainDoesNotRestart) {
    for (const char* name : {"footsteps.wav", "bgm.mp3"}) {
        SCOPED_TRACE(name);
        engine::SoundVoice voice;
        voice.setFile(dataFile(name), false);
        // Looping keeps the voice from ending by itself between the checks below.
        voice.setLoop(true);
        voice.play();
        ASSERT_TRUE(voice.isPlaying());
        EXPECT_EQ(Mix_Playing(-1), 1);
        voice.play();
        voice.play();
        EXPECT_EQ(Mix_Playing(-1), 1) << "a playing voice keeps its one channel";
        voice.stop();
        EXPECT_FALSE(voice.isPlaying());
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(SdlSoundTest, ASoundThatDoesNotLoopEndsAndOneThatLoopsGoesOn) {
    engine::SoundVoice once;
    once.setFile(dataFile("draw.wav"), false);
    engine::SoundVoice looped;
    looped.setFile(dataFile("draw.wav"), false);
    looped.setLoop(true);
    once.play();
    looped.play();
    const Mix_Chunk* chunk = audio_.load(dataFile("draw.wav"));
    ASSERT_NE(chunk, nullptr);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // For example, 44100 Hz, 2 channels and 16 bits give 176400 bytes a second, so a chunk of
    // 88200 bytes lasts half a second.
    const auto bytesPerSecond = static_cast<double>(frequency) * channels * SDL_AUDIO_BITSIZE(format) / 8;
    const auto length = std::chrono::duration<double>(chunk->alen / bytesPerSecond);
    // The two spare seconds allow for buffering and a slow machine; the deadline turns a voice
    // that never ends into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + length + 2s;
    while (once.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // Once ended, play() starts it from the beginning again.
    once.play();
    EXPECT_TRUE(once.isPlaying());
}

// A FIFO would block the mixer's read for ever.
TEST_F(SdlSoundTest, AMissingFileOrAFifoStaysSilentWithOneWarning) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brackwater_sounds_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "fifo.wav").c_str(), 0600), 0);
    engine::DataFolder::setRoot(folder.string());
    for (const std::string name : {"no_such_sound.wav", "fifo.wav"}) {
        engine::SoundVoice voice;
        voice.setFile(name, false);
        // The capture spans both play() calls, so a second warning from the repeated attempt would
        // be counted too.
        testing::internal::CaptureStdout();
        voice.play();
        voice.play();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(voice.isPlaying()) << name;
        EXPECT_EQ(Mix_Playing(-1), 0) << name;
        size_t lines = 0;
        // Counts mentions of the file name, so the single warning has to name the file exactly
        // once.
        for (size_t at = output.find(name); at != std::string::npos; at = output.find(name, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << output;
    }
    engine::DataFolder::setRoot({});
    std::filesystem::remove_all(folder);
}

// Returns the lowest busy channel, or -1 if none is; Mix_AllocateChannels(-1) only asks for the
// number of channels.
int playingChannel() {
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel) != 0) {
            return channel;
        }
    }
    return -1;
}

TEST_F(SdlSoundTest, EachFrameTheListenerDistanceSetsTheVolume) {
    engine::SoundVoice voice;
    voice.setFile(dataFile("footsteps.wav"), false);
    voice.setLoop(true);
    voice.setMinDistance(1.0f);
    voice.setMaxDistance(10.0f);
    engine::vec3 position(5.5f, 0.0f, 0.0f);
    // Captured by reference, so assigning to position moves the source for the next update().
    voice.setPositionSource([&] { return position; });
    voice.play();
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);

    device_.update(engine::mat4());
    // Distance 5.5 lies midway between 1 and 10: (10 - 5.5) / (10 - 1) = 0.5, so 64 of 128, give
    // or take rounding. A volume of -1 only queries.
    EXPECT_NEAR(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2, 1);
    position = engine::vec3(0.5f, 0.0f, 0.0f);
    device_.update(engine::mat4());
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
    position = engine::vec3(0.0f, 20.0f, 0.0f);
    device_.update(engine::mat4());
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(voice.isPlaying()) << "out of range is silent, not stopped";
}

TEST(StereoPanTest, SidesFollowTheListenerAndNearSoundsComeFromTheMiddle) {
    struct Case {
        const char* what;
        engine::mat4 listener;
        engine::vec3 source;
        float minDistance;
        float pan;
    };
    engine::mat4 turned;  // half a turn about z, standing at x = 10
    turned(0, 0) = -1.0f;
    turned(1, 1) = -1.0f;
    turned(0, 3) = 10.0f;
    // The expected pans equal the sideways offset in the listener's space over the larger of
    // distance and minimum distance: 2 / 4 = 0.5. For the turned listener at x = 10, a source at
    // 18 is 8 to its left, giving -1.
    const Case cases[] = {
        {"right", engine::mat4(), {8, 0, 0}, 1.0f, 1.0f},
        {"left", engine::mat4(), {-8, 0, 0}, 1.0f, -1.0f},
        {"ahead", engine::mat4(), {0, 0, -8}, 1.0f, 0.0f},
        {"half inside the minimum distance", engine::mat4(), {2, 0, 0}, 4.0f, 0.5f},
        {"music everywhere", engine::mat4(), {20, 0, 0}, 9999.0f, 20.0f / 9999.0f},
        {"at the listener", engine::mat4(), {0, 0, 0}, 1.0f, 0.0f},
        {"listener turned round", turned, {18, 0, 0}, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(engine::sdl::stereoPan(c.listener, c.source, c.minDistance), c.pan, 1e-4f);
    }
}

TEST(SdlAudioDeviceTest, WithoutADeviceEverythingIsAQuietNoOp) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::sdl::SdlAudioDevice audio;
    EXPECT_FALSE(audio.open());
    // The environment outlives this test, so the working driver is put back as soon as open() has
    // failed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.error().empty());
    EXPECT_EQ(audio.load(dataFile("draw.wav")), nullptr);
    const engine::sdl::Playback playback = audio.play(nullptr, false);
    EXPECT_FALSE(audio.isPlaying(playback));
    // These two calls have no result to check; the test passes if they return normally for a
    // playback that never started.
    audio.setMix(playback, 1.0f, 0.0f);
    audio.stop(playback);
}

}  // namespace
