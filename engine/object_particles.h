#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/object.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine {

class ObjectParticles;
using ObjectParticlesPtr = Ptr<ObjectParticles>;

// A particle effect: an emitter of small coloured quads. Particles live in world space, so a
// moving emitter leaves a trail; each flies out in a random direction and fades over its life.
// The engine steps every effect once per frame by the frame time.
class ObjectParticles : public Object {
  public:
    struct Settings {
        float spawnRate = 10.0f;  // particles per second
        float life = 1.0f;        // seconds
        float size = 0.1f;
        float speed = 1.0f;
        vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct Particle {
        vec3 position;  // world space
        vec3 velocity;
        float age = 0.0f;
    };

    static ObjectParticlesPtr create();
    static ObjectParticlesPtr cast(const NodePtr& node) { return node.cast<ObjectParticles>(); }

    // Values out of range (negative, NaN) are replaced by the defaults.
    void setSettings(const Settings& settings);
    const Settings& getSettings() const { return settings_; }
    // A stopped emitter lets the living particles run out.
    void setEmitterEnabled(bool enabled) { emitterEnabled_ = enabled; }
    bool isEmitterEnabled() const { return emitterEnabled_; }

    // rate x life, rounded down, at least one while the emitter can emit at all, and at most
    // 65,536.
    int getMaxParticles() const;
    int getNumParticles() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // The particle's colour: the emitter's, its alpha fading to 0 over the particle's life.
    vec4 getParticleColor(const Particle& particle) const;

    // Ages, moves and emits for one frame of `seconds`; a node that is not enabled in the
    // hierarchy holds no particles, and one whose parents were switched off and on since the
    // last step starts afresh.
    void update(float seconds);
    // Steps every live effect; the engine's frame calls it.
    static void updateAll(float seconds);

    ObjectParticles();
    ~ObjectParticles() override;

  protected:
    NodePtr cloneNode() const override;
    void enabledChanged() override;

  private:
    void clearParticles();
    void emit(int count, const vec3& from, const vec3& to, float seconds);
    vec3 randomDirection();

    Settings settings_;
    bool emitterEnabled_ = true;
    std::vector<Particle> particles_;
    // Fractions of a particle owed from earlier frames.
    float pendingEmission_ = 0.0f;
    // Where the emitter was at the end of the last step; new particles start along the way.
    vec3 lastEmitterPosition_;
    bool hasLastPosition_ = false;
    // The parents' enable changes at the last step (Node::getEnableChanges).
    uint64_t parentToggles_ = 0;
    std::minstd_rand random_;
    size_t registryIndex_ = 0;
};

}  // namespace engine
