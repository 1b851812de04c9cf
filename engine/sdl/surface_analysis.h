#pragma once

#include <cstdint>
#include <vector>

#include "engine/vec3.h"

namespace engine::sdl {

// What a surface's triangles (three corner numbers each, into `corners`) allow the renderer to
// skip. Corners at the same position must have the same number.

// True when every edge occurs exactly once in each direction and the enclosed volume is
// positive, so with counter-clockwise front faces no back face is ever visible from outside.
bool isClosedOutward(const std::vector<vec3>& corners, const std::vector<uint32_t>& triangles);

// For a surface that fills the six sides of its bounding box [low, high] exactly and nothing
// else, the side of each triangle (0 to 5: -x, +x, -y, +y, -z, +z); empty otherwise.
std::vector<int> boxSideOfEachTriangle(const std::vector<vec3>& corners, const std::vector<uint32_t>& triangles,
                                       const vec3& low, const vec3& high);

}  // namespace engine::sdl
