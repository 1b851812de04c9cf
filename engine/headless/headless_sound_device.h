#pragma once

#include <unordered_map>

#include "engine/sound_device.h"

namespace engine::headless {

// Sound without an audio device: a voice that does not loop stops once its WAV length has
// passed in frame time. A file whose length cannot be read plays until stopped.
class HeadlessSoundDevice : public SoundDevice {
  public:
    void start(SoundVoice& voice) override;
    void stop(SoundVoice& voice) override;
    bool isPlaying(const SoundVoice& voice) const override;

    // Once per frame with the frame's seconds.
    void advance(double seconds);

  private:
    struct Playback {
        double remaining = 0.0;
        bool ends = false;
    };

    std::unordered_map<const SoundVoice*, Playback> playbacks_;
};

}  // namespace engine::headless
