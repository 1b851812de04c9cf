#pragma once

#include "engine/object.h"
#include "engine/vec4.h"

namespace engine {

class ObjectParticles;
using ObjectParticlesPtr = Ptr<ObjectParticles>;

// A particle effect as node files describe it: an emitter of small coloured quads. Headless runs
// keep the settings only.
class ObjectParticles : public Object {
  public:
    struct Settings {
        float spawnRate = 10.0f;  // particles per second
        float life = 1.0f;        // seconds
        float size = 0.1f;
        float speed = 1.0f;
        vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    static ObjectParticlesPtr create();
    static ObjectParticlesPtr cast(const NodePtr& node) { return node.cast<ObjectParticles>(); }

    // Values out of range (negative, NaN) are replaced by the defaults.
    void setSettings(const Settings& settings);
    const Settings& getSettings() const { return settings_; }
    void setEmitterEnabled(bool enabled) { emitterEnabled_ = enabled; }
    bool isEmitterEnabled() const { return emitterEnabled_; }

    ObjectParticles();

  protected:
    NodePtr cloneNode() const override;

  private:
    Settings settings_;
    bool emitterEnabled_ = true;
};

}  // namespace engine
