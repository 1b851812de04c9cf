/*
 * Plays voices on the audio device and remembers which playback belongs to which voice. start()
 * and stop() edit that map; update() drops the finished playbacks and mixes the others for the
 * listener's position. The map holds plain pointers, so a voice must be stopped before it is
 * destroyed mid-play.
 */
#include "engine/sdl/sdl_sound_device.h"

#include "engine/sdl/backend_warning.h"
#include "engine/sdl/stereo_pan.h"
#include "engine/sound_voice.h"

namespace engine::sdl {

void SdlSoundDevice::start(SoundVoice& voice) {
    // Restarting replaces the old playback, so a voice has one at most.
    stop(voice);
    const std::string& path = voice.getFile();
    // Asked before load(), so it tells how that call found the file.
    const bool known = audio_.isCached(path);
    Mix_Chunk* chunk = audio_.load(path);
    if (chunk == nullptr) {
        if (!known) {
            backendWarning(audio_.error());  // once per file
        }
        return;
    }
    const Playback playback = audio_.play(chunk, voice.getLoop());
    // Starts centred and without distance; the next update() places it.
    audio_.setMix(playback, voice.getGain(), 0.0f);
    playbacks_[&voice] = playback;
}

void SdlSoundDevice::stop(SoundVoice& voice) {
    const auto found = playbacks_.find(&voice);
    if (found != playbacks_.end()) {
        audio_.stop(found->second);
        playbacks_.erase(found);
    }
}

bool SdlSoundDevice::isPlaying(const SoundVoice& voice) const {
    const auto found = playbacks_.find(&voice);
    return found != playbacks_.end() && audio_.isPlaying(found->second);
}

void SdlSoundDevice::update(const mat4& listenerWorld) {
    const vec3 listener = listenerWorld.getTranslation();
    // Must precede the loop, which dereferences every voice left in the map.
    std::erase_if(playbacks_, [this](const auto& item) { return !audio_.isPlaying(item.second); });
    for (const auto& [voice, playback] : playbacks_) {
        const vec3 position = voice->getWorldPosition();
        const float gain = voice->getGainAt((position - listener).length());
        audio_.setMix(playback, gain, stereoPan(listenerWorld, position, voice->getMinDistance()));
    }
}

}  // namespace engine::sdl
