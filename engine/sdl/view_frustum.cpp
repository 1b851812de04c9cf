/*
 * Derives six planes from a clip matrix and tests spheres against them; before set, the zero
 * planes pass any sphere of non-negative radius.
 */
#include "engine/sdl/view_frustum.h"

namespace engine::sdl {

void ViewFrustum::set(const mat4& m) {
    // Each plane is the last row plus or minus one of the others.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Clip space needs -w <= x <= w, so row 3 plus row 0 bounds one side and row 3 minus
            // row 0 the other.
            const float sign = side == 0 ? 1.0f : -1.0f;
            vec4 plane(m(3, 0) + sign * m(axis, 0), m(3, 1) + sign * m(axis, 1), m(3, 2) + sign * m(axis, 2),
                       m(3, 3) + sign * m(axis, 3));
            const float length = plane.xyz().length();
            if (length > 0.0f) {
                // Unit normals make the plane test a distance comparable with a radius.
                plane = vec4(plane.xyz() / length, plane.w / length);
            }
            planes_[static_cast<size_t>(axis * 2 + side)] = plane;
        }
    }
}

bool ViewFrustum::intersectsSphere(const vec3& centre, float radius) const {
    for (const vec4& plane : planes_) {
        if (plane.xyz().dot(centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::sdl
