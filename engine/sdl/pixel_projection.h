#pragma once

#include "engine/ivec2.h"
#include "engine/mat4.h"

namespace engine::sdl {

// Window pixels (origin top left, y down) to clip space, with depth mapped to [0, 1] as the
// GUI's own projection does.
inline mat4 pixelProjection(ivec2 size) {
    const float left = 0.0f;
    const float right = static_cast<float>(size.x);
    const float top = 0.0f;
    const float bottom = static_cast<float>(size.y);
    mat4 projection;
    projection(0, 0) = 2.0f / (right - left);
    projection(0, 3) = (right + left) / (left - right);
    projection(1, 1) = 2.0f / (top - bottom);
    projection(1, 3) = (top + bottom) / (bottom - top);
    projection(2, 2) = 0.5f;
    projection(2, 3) = 0.5f;
    return projection;
}

}  // namespace engine::sdl
