#pragma once

#include "engine/vec3.h"

namespace engine {

// Unit rotation quaternion. Angles are in degrees.
struct quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr quat() = default;
    constexpr quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Rotation of `degrees` about `axis` (normalised here).
    quat(const vec3& axis, float degrees);
    // Euler angles: about X first, then Y, then Z (R = Rz * Ry * Rx on column vectors).
    quat(float xDegrees, float yDegrees, float zDegrees);

    quat operator*(const quat& o) const;
    vec3 operator*(const vec3& v) const;
    constexpr quat conjugate() const { return {-x, -y, -z, w}; }
    quat normalize() const;

    // Twist angle about `axis` in [-180, 180] degrees.
    float getAngle(const vec3& axis) const;

    static quat slerp(const quat& a, const quat& b, float t);
};

}  // namespace engine
