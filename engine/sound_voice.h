#pragma once

#include <functional>
#include <string>

#include "engine/engine_object.h"
#include "engine/vec3.h"

namespace engine {

class SoundDevice;

// What one sound source plays and how: its file, gain, distances and loop, and whether it is
// playing. Gains and distances come from game data, so they are kept within sane bounds.
class SoundVoice {
  public:
    // The loudest gain a source may ask for.
    static constexpr float kMaxGain = 1.0f;

    SoundVoice() = default;
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;
    ~SoundVoice();

    // Null: no audio output (headless).
    static void setDevice(SoundDevice* device);

    // File and settings of `other`; this voice stays as it plays (or not).
    void copySettingsFrom(const SoundVoice& other);

    // `name` as the data folder resolves it; getFile() gives the resolved path.
    void setFile(const std::string& name, bool streamed);
    const std::string& getFile() const { return file_; }
    bool isStreamed() const { return streamed_; }

    // NaN reads as silence; the result lies in [0, kMaxGain].
    void setGain(float gain);
    float getGain() const { return gain_; }
    // Negative and NaN distances read as 0.
    void setMinDistance(float distance);
    void setMaxDistance(float distance);
    float getMinDistance() const { return minDistance_; }
    float getMaxDistance() const { return maxDistance_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool getLoop() const { return loop_; }
    // Kept for the caller's sake; this engine has no occluders.
    void setOcclusion(bool occlusion) { occlusion_ = occlusion; }
    bool getOcclusion() const { return occlusion_; }

    // A voice that is playing keeps playing; a stopped or finished one starts over. A voice whose
    // owner is deleted does not start.
    void play();
    void stop();
    bool isPlaying() const;
    // How often play() has started the voice (a play() on a playing voice does not count).
    int getNumStarts() const { return starts_; }

    // Where the sound comes from; the owning node tells, and a voice without one sits at the
    // origin. The audio backend asks once per frame.
    void setPositionSource(std::function<vec3()> worldPosition) { worldPosition_ = std::move(worldPosition); }
    vec3 getWorldPosition() const { return worldPosition_ ? worldPosition_() : vec3(); }

    // The object the voice belongs to. Once it is deleted the voice is silent and reports
    // that it no longer plays, even while stale handles keep the object in memory.
    void setOwner(const EngineObject* owner) { owner_ = owner; }

    // The gain heard by a listener `distance` away.
    float getGainAt(float distance) const;

  private:
    bool isOwnerGone() const { return owner_ != nullptr && owner_->isDeleted(); }

    std::string file_;
    bool streamed_ = false;
    float gain_ = kMaxGain;
    float minDistance_ = 1.0f;
    float maxDistance_ = 10.0f;
    bool loop_ = false;
    bool occlusion_ = false;
    bool playing_ = false;
    int starts_ = 0;
    std::function<vec3()> worldPosition_;
    const EngineObject* owner_ = nullptr;
};

}  // namespace engine
