#include "engine/object_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Settings come from node files: one effect never holds more than this many particles.
constexpr float kMaxParticlesPerEffect = 65536.0f;

float orDefault(float value, float fallback) {
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

// Every live effect, for the frame's step; each removes itself when destroyed. Never freed, so
// that an effect outliving the other statics at exit still finds it.
std::vector<ObjectParticles*>& registry() {
    static auto* effects = new std::vector<ObjectParticles*>();
    return *effects;
}

// Each effect gets the next seed, so runs repeat exactly and clones scatter differently.
uint32_t nextSeed() {
    static uint32_t seed = 0x2545F491u;
    return ++seed;
}

}  // namespace

ObjectParticles::ObjectParticles()
    : Object(OBJECT_PARTICLES, singleSurfaceMesh("particles")), random_(nextSeed()) {
    registryIndex_ = registry().size();
    registry().push_back(this);
}

ObjectParticles::~ObjectParticles() {
    auto& effects = registry();
    if (registryIndex_ + 1 != effects.size()) {
        effects[registryIndex_] = effects.back();
        effects[registryIndex_]->registryIndex_ = registryIndex_;
    }
    effects.pop_back();
}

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

int ObjectParticles::getMaxParticles() const {
    const float product = settings_.spawnRate * settings_.life;
    if (!(product > 0.0f)) {
        return 0;
    }
    // A small tolerance so that 40 per s x 0.3 s allows 12, not 11. Below 1 the emitter can
    // still have one particle alive at a time.
    return std::max(1, static_cast<int>(std::min(product + 1.0e-3f, kMaxParticlesPerEffect)));
}

vec4 ObjectParticles::getParticleColor(const Particle& particle) const {
    vec4 color = settings_.color;
    const float left = settings_.life > 0.0f ? 1.0f - particle.age / settings_.life : 0.0f;
    color.w *= std::clamp(left, 0.0f, 1.0f);
    return color;
}

void ObjectParticles::update(float seconds) {
    if (isDeleted() || !isEnabledInHierarchy()) {
        clearParticles();
        return;
    }
    // A parent switched off and on again since the last step (a respawn within one frame)
    // starts the effect afresh, as switching this node itself does.
    uint64_t parentToggles = 0;
    for (const Node* parent = parentNode(); parent != nullptr; parent = parent->parentNode()) {
        parentToggles += parent->getEnableChanges();
    }
    if (parentToggles != parentToggles_) {
        parentToggles_ = parentToggles;
        clearParticles();
    }
    const float step = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    for (Particle& particle : particles_) {
        particle.age += step;
        particle.position += particle.velocity * step;
    }
    std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= settings_.life; });

    const vec3 here = getWorldPosition();
    const vec3 from = hasLastPosition_ ? lastEmitterPosition_ : here;
    lastEmitterPosition_ = here;
    hasLastPosition_ = true;
    const int room = getMaxParticles() - getNumParticles();
    if (!emitterEnabled_ || room <= 0) {
        pendingEmission_ = 0.0f;
        return;
    }
    pendingEmission_ += settings_.spawnRate * step;
    const auto owed = static_cast<int>(std::min(std::floor(pendingEmission_), kMaxParticlesPerEffect));
    pendingEmission_ -= static_cast<float>(owed);
    emit(std::min(owed, room), from, here, step);
}

void ObjectParticles::emit(int count, const vec3& from, const vec3& to, float seconds) {
    // The frame's particles were due one per 1 / rate, the newest one pendingEmission_ / rate
    // ago. Each starts where the emitter was at its moment and has flown since, so a fast
    // emitter leaves an even trail instead of clumps; those whose life already ran out in a
    // long frame are never made.
    for (int i = 0; i < count; ++i) {
        Particle particle;
        particle.age = (pendingEmission_ + static_cast<float>(i)) / settings_.spawnRate;
        if (particle.age >= settings_.life) {
            break;
        }
        const float moment = seconds > 0.0f ? std::clamp(1.0f - particle.age / seconds, 0.0f, 1.0f) : 1.0f;
        particle.velocity = randomDirection() * settings_.speed;
        particle.position = from + (to - from) * moment + particle.velocity * particle.age;
        particles_.push_back(particle);
    }
}

vec3 ObjectParticles::randomDirection() {
    // Uniform on the sphere: a uniform height and a uniform angle around it.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float z = unit(random_);
    const float angle = unit(random_) * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

void ObjectParticles::clearParticles() {
    particles_.clear();
    pendingEmission_ = 0.0f;
    hasLastPosition_ = false;
}

void ObjectParticles::enabledChanged() {
    // Off clears the effect; on again starts it afresh, also within one frame.
    clearParticles();
}

void ObjectParticles::updateAll(float seconds) {
    // A step never makes or destroys an effect, so the registry stays as it is meanwhile.
    for (ObjectParticles* effect : registry()) {
        effect->update(seconds);
    }
}

NodePtr ObjectParticles::cloneNode() const {
    auto copy = create();
    copyObjectStateTo(*copy);
    copy->settings_ = settings_;
    copy->emitterEnabled_ = emitterEnabled_;
    return copy;
}

}  // namespace engine
