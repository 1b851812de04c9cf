/*
 * Plays decoded sounds on a fixed set of SDL2_mixer channels. load() decodes a file and keeps the
 * chunk until the device is destroyed, play() puts it on a free channel and returns a Playback,
 * and the later calls act only while that Playback still owns its channel. Ownership rests on a
 * serial written per channel at each play(), so an old Playback cannot stop or remix a newer
 * sound.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/regular_file.h"

namespace engine::sdl {

SdlAudioDevice::~SdlAudioDevice() {
    // A failed open() has already undone its own SDL setup, so there is nothing to close here.
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        // Files that could not be decoded are kept as null entries.
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioDevice::load(const std::string& path) {
    if (!open_) {
        return nullptr;
    }
    const auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second;
    }
    // SDL2_mixer 2.6 recognises WAV and MP3 (and more) by content here. A FIFO would block it.
    Mix_Chunk* chunk = RegularFile::isRegular(path) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (chunk == nullptr) {
        error_ = "cannot decode the sound " + path + ": " + Mix_GetError();
    }
    // A failure is stored as well, so a missing or broken file is tried once and later calls
    // return null without touching the disk or error_.
    chunks_[path] = chunk;
    return chunk;
}

// The range check comes first because a default Playback has channel -1, which must not index the
// serials.
bool SdlAudioDevice::owns(const Playback& playback) const {
    return open_ && playback.channel >= 0 && playback.channel < kChannels &&
           channelSerials_[static_cast<size_t>(playback.channel)] == playback.serial;
}

Playback SdlAudioDevice::play(Mix_Chunk* chunk, bool loop) {
    if (!open_ || chunk == nullptr) {
        return {};
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return {};  // every channel busy: this sound is dropped
    }
    // Serials start at 1, so the 0 that stop() writes matches no playback handed out here.
    const uint64_t serial = nextSerial_++;
    channelSerials_[static_cast<size_t>(channel)] = serial;
    return {channel, serial};
}

bool SdlAudioDevice::isPlaying(const Playback& playback) const {
    return owns(playback) && Mix_Playing(playback.channel) != 0;
}

void SdlAudioDevice::stop(const Playback& playback) {
    if (owns(playback)) {
        Mix_HaltChannel(playback.channel);
        channelSerials_[static_cast<size_t>(playback.channel)] = 0;
    }
}

void SdlAudioDevice::setMix(const Playback& playback, float gain, float pan) {
    if (!isPlaying(playback)) {
        return;
    }
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    Mix_Volume(playback.channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Maps pan -1..1 to an angle of 0..pi/2, so the squares of both sides add up to a constant.
    // Pan 0 gives pi/4 and 180 on each side; pan -1 gives 255 left and 0 right.
    const float angle = (pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    Mix_SetPanning(playback.channel, static_cast<Uint8>(std::lround(std::cos(angle) * 255.0f)),
                   static_cast<Uint8>(std::lround(std::sin(angle) * 255.0f)));
}

}  // namespace engine::sdl
