/*
 * Wraps whole-degree angles and computes the yaw and distance between points, the distance both by
 * fastSqrt and in double precision.
 */
#include "fast_math.h"

#include <cmath>

int FastMath::wrapAngle(int n, int offset) {
    long long value = static_cast<long long>(n) + offset;
    if (value > 360) {
        // Shifting by one keeps multiples of 360 at 360: 720 gives 360 and 361 gives 1.
        value = (value - 1) % 360 + 1;
    } else if (value < 0) {
        value %= 360;
        if (value < 0) {
            value += 360;
        }
    }
    return static_cast<int>(value);
}

float FastMath::yawBetween(float x1, float z1, float x2, float z2) {
    const float dx = x1 - x2;
    const float dz = z1 - z2;
    // A dz of 0 with a nonzero dx becomes plus or minus 90. Differences (1, -1) give -45, then
    // -225, -45 and finally 315.
    float yaw = dx == 0.0f && dz == 0.0f ? 0.0f : std::atan(dx / dz) * 57.2957795f;
    if (dz < 0.0f) {
        yaw -= 180.0f;
    }
    yaw += 180.0f;
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    return yaw;
}

float FastMath::distance(const Vec3f& a, const Vec3f& b) {
    const Vec3f d = a.towards(b);
    return fastSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float FastMath::distanceExact(const Vec3f& a, const Vec3f& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
