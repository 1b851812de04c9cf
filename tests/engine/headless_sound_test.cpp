/*
 * Checks that headless sounds end by frame time, using the length read from a WAV header. The
 * helpers build small headers byte by byte, and the fixture writes them into a temporary data
 * folder on which it starts the engine. Tests then step frames of known length and ask whether a
 * sound still plays. Loops and files whose length cannot be read go on until they are stopped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/sound_source.h"
#include "engine/wav_length.h"
#include "scene_test_support.h"

namespace {

using engine::SoundSource;

// Writes the lowest byte first, as WAV files require: 8000 is 0x1F40 and with size 4 becomes 40 1F
// 00 00.
void putLittleEndian(std::vector<char>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// A 16-bit mono WAV header at 8000 Hz announcing `seconds` of samples, optionally with an odd-sized
// chunk before the format; the samples themselves are left out, as only the header is read.
std::vector<char> wavHeader(double seconds, bool extraChunk) {
    // 8000 samples a second times 2 bytes for one 16-bit channel.
    const uint32_t byteRate = 16000;
    std::vector<char> bytes;
    for (char c : std::string("RIFF"))
        bytes.push_back(c);
    putLittleEndian(bytes, 0, 4);
    for (char c : std::string("WAVE"))
        bytes.push_back(c);
    if (extraChunk) {
        for (char c : std::string("LIST"))
            bytes.push_back(c);
        // The chunk announces 3 bytes but takes up 4. A reader that skips just the announced size
        // lands one byte early and misses the format chunk.
        putLittleEndian(bytes, 3, 4);
        bytes.insert(bytes.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    for (char c : std::string("fmt "))
        bytes.push_back(c);
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // PCM
    putLittleEndian(bytes, 1, 2);  // mono
    putLittleEndian(bytes, 8000, 4);
    putLittleEndian(bytes, byteRate, 4);
    putLittleEndian(bytes, 2, 2);
    putLittleEndian(bytes, 16, 2);
    for (char c : std::string("data"))
        bytes.push_back(c);
    // The length follows from this size divided by the byte rate: 0.5 seconds gives 8000 bytes,
    // and 8000 / 16000 is 0.5 again.
    putLittleEndian(bytes, static_cast<uint32_t>(seconds * byteRate), 4);
    return bytes;
}

class HeadlessSoundTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Process id and test name together give each test its own folder, even when several run
        // at once.
        folder_ = std::filesystem::temp_directory_path() /
                  ("brackwater_sound_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // The sounds are written into the data folder: names outside it count as missing.
        ASSERT_TRUE(engine::testing::startHeadless(folder_.string()));
    }
    void TearDown() override {
        SceneTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    std::string write(const std::string& name, const std::vector<char>& bytes) const {
        const std::string path = (folder_ / name).string();
        // The unnamed stream closes at the end of the statement, so the file is complete when its
        // path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

  private:
    std::filesystem::path folder_;
};

TEST_F(HeadlessSoundTest, HeaderGivesTheLength) {
    // The fallback of -1 turns a missing length into a failed comparison instead of an exception.
    EXPECT_DOUBLE_EQ(engine::readWavSeconds(write("a.wav", wavHeader(0.5, false))).value_or(-1.0), 0.5);
    EXPECT_DOUBLE_EQ(engine::readWavSeconds(write("b.wav", wavHeader(2.0, true))).value_or(-1.0), 2.0);
    std::vector<char> noRate = wavHeader(1.0, false);
    // Without the extra chunk the byte rate sits at offset 28: 12 bytes of file header, 8 of chunk
    // header, then 2 + 2 + 4 for format, channels and sample rate. A rate of 0 gives no length, as
    // the size cannot be divided by it.
    std::fill(noRate.begin() + 28, noRate.begin() + 32, 0);  // byte rate 0
    const std::vector<std::string> unreadable = {
        write("c.wav", noRate), write("d.wav", {'R', 'I', 'F', 'F'}),
        write("e.mp3", std::vector<char>(64, 'x')),
        (std::filesystem::path(fixtureData()) / "missing.wav").string()};
    for (const std::string& path : unreadable) {
        EXPECT_FALSE(engine::readWavSeconds(path).has_value()) << path;
    }
}

TEST_F(HeadlessSoundTest, OneShotEndsAfterItsLengthInFrameTimeAndCountsItsStarts) {
    auto sound = SoundSource::create(write("shot.wav", wavHeader(0.5, false)).c_str());
    sound->play();
    sound->play();  // already playing: no second start
    EXPECT_EQ(sound->getVoice().getNumStarts(), 1);
    // Four steps reach 0.4 of the 0.5 seconds and two more reach 0.6. Neither check falls on
    // exactly 0.5, where rounding of the summed steps could decide the result.
    engine::testing::stepFrames(4, 0.1);
    EXPECT_TRUE(sound->isPlaying());
    engine::testing::stepFrames(2, 0.1);
    EXPECT_FALSE(sound->isPlaying());

    // A replay after the end starts over and plays its whole length again.
    sound->play();
    EXPECT_EQ(sound->getVoice().getNumStarts(), 2);
    engine::testing::stepFrames(4, 0.1);
    EXPECT_TRUE(sound->isPlaying());
    engine::testing::stepFrames(2, 0.1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(HeadlessSoundTest, LoopsAndUnreadableFilesPlayUntilStopped) {
    auto loop = SoundSource::create(write("loop.wav", wavHeader(0.2, false)).c_str());
    loop->setLoop(1);
    auto broken = SoundSource::create(write("broken.wav", {'n', 'o'}).c_str());
    loop->play();
    broken->play();
    // Five seconds pass, 25 times the loop's 0.2, so a loop that ended after one round would show.
    // The broken file has no known length, so there is no moment at which it could end by itself.
    engine::testing::stepFrames(10, 0.5);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(broken->isPlaying());
    broken->stop();
    EXPECT_FALSE(broken->isPlaying());
    broken->play();
    // After a stop, play() counts as a new start, unlike a call while the sound is still playing.
    EXPECT_EQ(broken->getVoice().getNumStarts(), 2);
}

}  // namespace
