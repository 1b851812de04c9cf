#pragma once

#include "engine/ivec2.h"
#include "engine/mat4.h"

namespace engine::sdl {

// Window pixels (origin top left, y down) to clip space, with depth mapped to [0, 1] as the
// GUI's own projection does.
inline mat4 pixelProjection(ivec2 size) {
    return mat4::screenProjection(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
}

}  // namespace engine::sdl
