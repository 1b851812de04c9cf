#pragma once

#include <string>

#include "engine/node.h"
#include "engine/sound_voice.h"

namespace engine {

class SoundSource;
using SoundSourcePtr = Ptr<SoundSource>;

// A node that sounds from where it stands; parented to a moving node it follows it. Deleting
// the node (or its parent) silences it.
class SoundSource : public Node {
  public:
    // `name` as the data folder resolves it; `stream` asks to decode while playing.
    static SoundSourcePtr create(const char* name, int stream = 0);
    static SoundSourcePtr cast(const NodePtr& node) { return node.cast<SoundSource>(); }

    const std::string& getSampleName() const { return voice_.getFile(); }
    int getStream() const { return voice_.isStreamed() ? 1 : 0; }

    void setGain(float gain) { voice_.setGain(gain); }
    float getGain() const { return voice_.getGain(); }
    void setMinDistance(float distance) { voice_.setMinDistance(distance); }
    float getMinDistance() const { return voice_.getMinDistance(); }
    void setMaxDistance(float distance) { voice_.setMaxDistance(distance); }
    float getMaxDistance() const { return voice_.getMaxDistance(); }
    void setLoop(int loop) { voice_.setLoop(loop != 0); }
    int getLoop() const { return voice_.getLoop() ? 1 : 0; }
    // Stored only: nothing in this engine occludes sound.
    void setOcclusion(int occlusion) { voice_.setOcclusion(occlusion != 0); }
    int getOcclusion() const { return voice_.getOcclusion() ? 1 : 0; }

    // Playing keeps playing; stopped or finished starts from the beginning.
    void play() { voice_.play(); }
    void stop() { voice_.stop(); }
    bool isPlaying() const { return voice_.isPlaying(); }

    const SoundVoice& getVoice() const { return voice_; }

    SoundSource();

  protected:
    NodePtr cloneNode() const override;

  private:
    SoundVoice voice_;
};

}  // namespace engine
