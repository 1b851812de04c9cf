#pragma once

#include <unordered_map>

#include "engine/mat4.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sound_device.h"

namespace engine::sdl {

// Plays sound voices on the SDL2_mixer device; once per frame each playing voice is heard
// from the listener: its gain after distance and its stereo pan.
class SdlSoundDevice : public SoundDevice {
  public:
    explicit SdlSoundDevice(SdlAudioDevice& audio) : audio_(audio) {}

    void start(SoundVoice& voice) override;
    void stop(SoundVoice& voice) override;
    bool isPlaying(const SoundVoice& voice) const override;

    void update(const mat4& listenerWorld);

  private:
    SdlAudioDevice& audio_;
    std::unordered_map<const SoundVoice*, Playback> playbacks_;
};

}  // namespace engine::sdl
