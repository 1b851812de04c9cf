/*
 * Keeps the match's sound sources in one map and plays them by key. The play methods build a key
 * and go through sourceFor(), which reuses a live source or creates and stores one. Sources can
 * become invalid while their entry remains, so find() tests validity and the loops over the map do
 * the same.
 */
#include "scene_sounds.h"

#include <array>
#include <utility>

#include "model_file.h"

namespace {

constexpr std::array<ModelFile, 18> kEffectSounds{{
    {"particlesNeutral", "auto.wav"},
    {"particlesNeutralHit", "auto_hit.wav"},
    {"particlesBlackHit", "auto_hit.wav"},
    {"particlesRed", "red.wav"},
    {"particlesRedHit", "red_hit.wav"},
    {"particlesYellow", "yellow.wav"},
    {"particlesYellowHit", "yellow_hit.wav"},
    {"particlesBrown", "brown.wav"},
    {"particlesBrownHit", "brown_hit.wav"},
    {"particlesPurple", "purple.wav"},
    {"particlesPurpleHit", "purple_hit.wav"},
    {"particlesGreen", "green.wav"},
    {"particlesGreenHit", "green_hit.wav"},
    {"particlesBlue", "blue.wav"},
    {"particlesBlueHit", "blue_hit.wav"},
    {"particlesRedScore", "score.wav"},
    {"particlesBlueScore", "score.wav"},
    {"deflect", "deflect.wav"},
}};

const std::string kFootstepsSuffix = "_RUN";

}  // namespace

// A model without an entry gives a null pointer, which must not reach the std::string conversion.
std::string SceneSounds::soundForEffect(std::string_view model) {
    const char* file = ModelFile::find(kEffectSounds, model);
    return file != nullptr ? file : std::string();
}

engine::SoundSourcePtr SceneSounds::find(const std::string& key) const {
    const auto found = entitySounds.find(key);
    if (found == entitySounds.end() || !found->second.isValid()) {
        return {};
    }
    return found->second;
}

// The gain, distances and parent count only when a source is made; a live one is returned with the
// settings it already has.
engine::SoundSourcePtr SceneSounds::sourceFor(const std::string& key, const std::string& file, float gain,
                                              float minDistance, float maxDistance, const engine::NodePtr& parent) {
    if (engine::SoundSourcePtr existing = find(key)) {
        return existing;
    }
    engine::SoundSourcePtr source = engine::SoundSource::create(file.c_str(), 0);
    source->setOcclusion(0);
    source->setMinDistance(minDistance);
    source->setMaxDistance(maxDistance);
    source->setGain(gain);
    source->setLoop(0);
    if (parent) {
        source->setParent(parent);
    }
    // Assignment rather than emplace, because a dead source may still hold the key and has to be
    // replaced.
    entitySounds[key] = source;
    return source;
}

// The node must not be null, as its name is read for the key. Two nodes with the same name share
// one source per file, attached to whichever came first.
void SceneSounds::playSoundAtNode(const engine::NodePtr& node, const std::string& file) {
    sourceFor(node->getName() + file, file, kNodeGain, 0.0f, kNodeMaxDistance, node)->play();
}

void SceneSounds::playSound(const std::string& file) {
    sourceFor(file, file, kGlobalGain, kGlobalDistance, kGlobalDistance, {})->play();
}

void SceneSounds::playCreationSound(const std::string& name, const engine::NodePtr& node, const std::string& file,
                                    float gain) {
    // A node made again (a respawned effect) gets a fresh source at the new node.
    entitySounds.erase(name);
    sourceFor(name, file, gain, 0.0f, kNodeMaxDistance, node)->play();
}

void SceneSounds::startFootsteps(const std::string& name, const engine::NodePtr& node) {
    const std::string key = name + kFootstepsSuffix;
    engine::SoundSourcePtr steps = find(key);
    // sourceFor() creates sources with looping off, so it is switched on here once; later starts
    // find the looping source and just play it.
    if (!steps) {
        steps = sourceFor(key, "footsteps.wav", kNodeGain, 0.0f, kNodeMaxDistance, node);
        steps->setLoop(1);
    }
    steps->play();
}

void SceneSounds::stopFootsteps(const std::string& name) {
    if (engine::SoundSourcePtr steps = find(name + kFootstepsSuffix)) {
        steps->stop();
    }
}

void SceneSounds::eraseEntity(const std::string& name) {
    entitySounds.erase(name);
    entitySounds.erase(name + kFootstepsSuffix);
}

// The entries stay in the map, so find() still returns the stopped sources and they can be played
// again.
void SceneSounds::stopAll() {
    for (const auto& [key, source] : entitySounds) {
        if (source.isValid()) {
            source->stop();
        }
    }
}

void SceneSounds::clear() {
    for (const auto& [key, source] : entitySounds) {
        if (source.isValid()) {
            // Deletion is requested before the map is emptied, since the handles are gone
            // afterwards.
            source->deleteLater();
        }
    }
    entitySounds.clear();
}
