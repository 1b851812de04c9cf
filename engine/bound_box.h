#pragma once

#include <limits>

#include "engine/mat4.h"
#include "engine/vec3.h"

namespace engine {

// An axis-aligned box; a fresh one is empty and grows to hold what is added.
struct BoundBox {
    vec3 low{std::numeric_limits<float>::infinity()};
    vec3 high{-std::numeric_limits<float>::infinity()};

    bool isEmpty() const { return low.x > high.x; }
    void add(const vec3& point);
    void add(const BoundBox& box);
    // The box around this one carried through an affine transform, grown by a hair so rounding
    // never makes it miss what it holds.
    BoundBox transformed(const mat4& transform) const;
};

// Slab test of the segment origin + t * direction, t in [0, 1], against a box; `enter` is the
// first t inside it.
bool segmentMeetsBox(const vec3& origin, const vec3& direction, const vec3& low, const vec3& high,
                     float& enter);

}  // namespace engine
