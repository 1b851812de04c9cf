/*
 * Grows boxes, carries them through affine transforms and clips segments against them. An empty
 * box has its low corner above its high one, so min and max let the first point set both, while
 * transformed() turns it away before infinities enter the arithmetic.
 */
#include "engine/bound_box.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoundBox::add(const vec3& point) {
    low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
    high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
}

void BoundBox::add(const BoundBox& box) {
    if (!box.isEmpty()) {
        add(box.low);
        add(box.high);
    }
}

BoundBox BoundBox::transformed(const mat4& transform) const {
    if (isEmpty()) {
        return {};
    }
    // Centre and half extent: the half extent goes through the absolute matrix.
    const vec3 centre = transform.transformPoint((low + high) * 0.5f);
    const vec3 half = (high - low) * 0.5f;
    float extent[3];
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the farthest reach on each axis: half extents of 1 and 1 turned
        // by 45 degrees reach about 1.41.
        extent[row] = std::fabs(transform(row, 0)) * half.x + std::fabs(transform(row, 1)) * half.y +
                      std::fabs(transform(row, 2)) * half.z;
    }
    const vec3 reach(extent[0], extent[1], extent[2]);
    const float size = std::max(
        {std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z), extent[0], extent[1], extent[2]});
    // The slack grows with the coordinates, as float rounding does: about 0.01 at size 1000.
    const vec3 slack(size * 1e-5f + 1e-6f);
    BoundBox box;
    box.low = centre - reach - slack;
    box.high = centre + reach + slack;
    return box;
}

bool segmentMeetsBox(const vec3& origin, const vec3& direction, const vec3& low, const vec3& high,
                     float& enter) {
    // Meaningful to the caller only when the result is true.
    enter = 0.0f;
    float leave = 1.0f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to the slab would divide by nearly zero; it either misses outright or
        // leaves the range unchanged.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
