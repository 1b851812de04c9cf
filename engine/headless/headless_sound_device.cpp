/*
 * Simulates playback with a countdown per voice, keyed by the voice's address: start() sets it,
 * advance() lowers it and isPlaying() reads it.
 */
#include "engine/headless/headless_sound_device.h"

#include "engine/sound_voice.h"
#include "engine/wav_length.h"

namespace engine::headless {

void HeadlessSoundDevice::start(SoundVoice& voice) {
    Playback playback;
    // A looping voice or an unreadable length leaves `ends` false, so the countdown is ignored.
    if (!voice.getLoop()) {
        if (const auto seconds = readWavSeconds(voice.getFile())) {
            playback.remaining = *seconds;
            playback.ends = true;
        }
    }
    // Starting a voice again replaces its entry.
    playbacks_[&voice] = playback;
}

void HeadlessSoundDevice::stop(SoundVoice& voice) {
    playbacks_.erase(&voice);
}

bool HeadlessSoundDevice::isPlaying(const SoundVoice& voice) const {
    const auto found = playbacks_.find(&voice);
    return found != playbacks_.end() && (!found->second.ends || found->second.remaining > 0.0);
}

void HeadlessSoundDevice::advance(double seconds) {
    for (auto& [voice, playback] : playbacks_) {
        playback.remaining -= seconds;
    }
}

}  // namespace engine::headless
