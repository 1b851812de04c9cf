#pragma once

#include <algorithm>
#include <cmath>

#include "engine/mat4.h"

namespace engine::sdl {

// Negative when the transform mirrors, so its triangles turn their winding around.
inline float linearDeterminant(const mat4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// How much a transform can stretch a bounding sphere.
inline float largestScale(const mat4& m) {
    const vec3 scale = m.getScale();
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

}  // namespace engine::sdl
