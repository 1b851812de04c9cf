#pragma once

namespace engine {

class SoundVoice;

// The audio output behind the sound sources. The SDL backend installs its mixer through
// SoundVoice::setDevice, the headless backend one that only keeps time; without any, voices
// keep their state only.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;

    // From the beginning of the voice's file, looping or not as the voice says.
    virtual void start(SoundVoice& voice) = 0;
    virtual void stop(SoundVoice& voice) = 0;
    // False once a sound that does not loop has played to its end.
    virtual bool isPlaying(const SoundVoice& voice) const = 0;
};

}  // namespace engine
