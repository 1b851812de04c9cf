/*
 * Ties a voice to a scene node: the constructor gives the voice its owner and position, so created
 * and cloned nodes need only fill in the sound and settings.
 */
#include "engine/sound_source.h"

namespace engine {

SoundSource::SoundSource() : Node(SOUND_SOURCE) {
    voice_.setOwner(this);
    // Worked out when asked, so the position follows the node.
    voice_.setPositionSource([this] { return getWorldPosition(); });
}

SoundSourcePtr SoundSource::create(const char* name, int stream) {
    SoundSourcePtr source = adopt(std::make_shared<SoundSource>());
    source->voice_.setFile(name != nullptr ? name : "", stream != 0);
    return source;
}

NodePtr SoundSource::cloneNode() const {
    // A copy starts silent with the same sound and settings.
    auto copy = std::make_shared<SoundSource>();
    copyNodeStateTo(*copy);
    copy->voice_.copySettingsFrom(voice_);
    return adopt(std::move(copy));
}

}  // namespace engine
