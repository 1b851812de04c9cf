#pragma once

#include <unordered_map>

#include "engine/sdl/sdl_audio_device.h"
#include "engine/sound_device.h"

namespace engine::sdl {

// Plays sound voices on the SDL2_mixer device. Where a voice is heard from (gain after
// distance, pan) is set once per frame by whoever knows the listener.
class SdlSoundDevice : public SoundDevice {
  public:
    explicit SdlSoundDevice(SdlAudioDevice& audio) : audio_(audio) {}

    void start(SoundVoice& voice) override;
    void stop(SoundVoice& voice) override;
    bool isPlaying(const SoundVoice& voice) const override;

    void setMix(const SoundVoice& voice, float gain, float pan);

  private:
    SdlAudioDevice& audio_;
    std::unordered_map<const SoundVoice*, Playback> playbacks_;
};

}  // namespace engine::sdl
