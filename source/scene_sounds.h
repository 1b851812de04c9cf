#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/node.h"
#include "engine/sound_source.h"

// The sound sources of a match, one per key: an entity's creation sound under its name, its
// footsteps under the name and "_RUN", a sound played at a node under the node's name and the
// file, and a global sound under the file. A key's source is replayed rather than made again.
class SceneSounds {
  public:
    static constexpr float kNodeGain = 0.15f;
    static constexpr float kGlobalGain = 0.075f;
    static constexpr float kNodeMaxDistance = 12.0f;
    static constexpr float kGlobalDistance = 9999.0f;

    // The sound of an effect model; empty when it has none.
    static std::string soundForEffect(std::string_view model);

    // Positional sound at a node, one source per node name and file.
    void playSoundAtNode(const engine::NodePtr& node, const std::string& file);
    // A sound heard everywhere, one source per file.
    void playSound(const std::string& file);
    // The creation sound of an entity: made fresh under its name and played once.
    void playCreationSound(const std::string& name, const engine::NodePtr& node, const std::string& file,
                           float gain);
    // Starts (making it on first use) or stops the looped footsteps of an entity.
    void startFootsteps(const std::string& name, const engine::NodePtr& node);
    void stopFootsteps(const std::string& name);

    // Drops an entity's creation sound and footsteps.
    void eraseEntity(const std::string& name);
    // Stops every source (the match has ended); they stay for the result sound's frame.
    void stopAll();
    // Deletes every source still alive and forgets them all (the match is cleared).
    void clear();

    // Null when there is no live source under the key.
    engine::SoundSourcePtr find(const std::string& key) const;

  private:
    // The live source under the key; made with these settings (not yet played) when missing or deleted.
    engine::SoundSourcePtr sourceFor(const std::string& key, const std::string& file, float gain, float minDistance,
                                     float maxDistance, const engine::NodePtr& parent);

    std::unordered_map<std::string, engine::SoundSourcePtr> entitySounds;
};
