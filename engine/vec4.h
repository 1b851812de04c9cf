/*
 * Holds four floats compared exactly, and converts to and from a vec3 by adding or dropping w.
 */
#pragma once

#include "engine/vec3.h"

namespace engine {

// Four floats; homogeneous points and colours.
struct vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr vec4() = default;
    constexpr vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // In homogeneous use, w = 1 makes a point and w = 0 a direction.
    constexpr vec4(const vec3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    constexpr vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const vec4&) const = default;
};

}  // namespace engine
