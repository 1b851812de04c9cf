/*
 * Measures how far the source lies along the listener's x axis as a share of its distance, then
 * scales that by the minimum distance.
 */
#include "engine/sdl/stereo_pan.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

float stereoPan(const mat4& listenerWorld, const vec3& sourcePosition, float minDistance) {
    const vec3 offset = sourcePosition - listenerWorld.getTranslation();
    const float distance = offset.length();
    if (!std::isfinite(distance) || distance <= 0.0f) {
        return 0.0f;
    }
    // The first column is where the listener's local x axis points.
    const vec3 right = vec3(listenerWorld(0, 0), listenerWorld(1, 0), listenerWorld(2, 0)).normalize();
    const float side = std::clamp(offset.dot(right) / distance, -1.0f, 1.0f);
    // A source 5 away on the right with a minimum of 10 gives 1 * 0.5 = 0.5.
    const float fade = minDistance > 0.0f ? std::min(1.0f, distance / minDistance) : 1.0f;
    return std::isfinite(side * fade) ? side * fade : 0.0f;
}

}  // namespace engine::sdl
