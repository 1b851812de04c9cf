/*
 * Keeps one gravity vector for the whole program, created on first use and pointing down z.
 */
#include "engine/physics.h"

namespace engine {
namespace {

vec3& gravity() {
    static vec3 value(0.0f, 0.0f, -9.8f);
    return value;
}

}  // namespace

void Physics::setGravity(const vec3& value) {
    gravity() = value;
}

const vec3& Physics::getGravity() {
    return gravity();
}

}  // namespace engine
