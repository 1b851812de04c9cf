#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::sdl {

// One playback on a mixer channel. A channel is reused once its sound ends, so the serial
// tells whether the channel still plays this playback.
struct Playback {
    int channel = -1;
    uint64_t serial = 0;
};

// The SDL2_mixer device: decoded sounds by file and the channels that play them. Without an
// audio device it stays closed and every call does nothing, so the game goes on silently.
class SdlAudioDevice {
  public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice();

    // False, with `error()` set, when no device could be opened.
    bool open();
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    // Decodes a WAV or MP3 file once; null (with `error()` set) when it cannot be read.
    Mix_Chunk* load(const std::string& path);
    // Whether load() has seen the file before, readable or not.
    bool isCached(const std::string& path) const { return chunks_.contains(path); }

    Playback play(Mix_Chunk* chunk, bool loop);
    bool isPlaying(const Playback& playback) const;
    void stop(const Playback& playback);
    // gain in [0, 1]; pan from -1 (left) to 1 (right), constant power.
    void setMix(const Playback& playback, float gain, float pan);

  private:
    static constexpr int kChannels = 64;

    bool owns(const Playback& playback) const;

    bool open_ = false;
    std::string error_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint64_t> channelSerials_ = std::vector<uint64_t>(kChannels, 0);
    uint64_t nextSerial_ = 1;
};

}  // namespace engine::sdl
