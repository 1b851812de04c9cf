#include "engine/object_particles.h"

#include <cmath>

namespace engine {
namespace {

float orDefault(float value, float fallback) {
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

}  // namespace

ObjectParticles::ObjectParticles() : Object(OBJECT_PARTICLES, singleSurfaceMesh("particles")) {}

ObjectParticlesPtr ObjectParticles::create() {
    return adopt(std::make_shared<ObjectParticles>());
}

void ObjectParticles::setSettings(const Settings& settings) {
    const Settings defaults;
    settings_ = settings;
    settings_.spawnRate = orDefault(settings.spawnRate, defaults.spawnRate);
    settings_.life = orDefault(settings.life, defaults.life);
    settings_.size = orDefault(settings.size, defaults.size);
    settings_.speed = orDefault(settings.speed, defaults.speed);
}

NodePtr ObjectParticles::cloneNode() const {
    auto copy = create();
    copyObjectStateTo(*copy);
    copy->settings_ = settings_;
    copy->emitterEnabled_ = emitterEnabled_;
    return copy;
}

}  // namespace engine
