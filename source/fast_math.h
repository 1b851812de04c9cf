#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "vec3f.h"

// The number helpers the map geometry and the entity physics share. Their
// results are those of the game server's physics, approximations included, so
// the client predicts exactly what the server computes.
class FastMath {
  public:
    // floor(v) for |v| below 2^30; larger magnitudes and NaN are clamped first so
    // that no float-to-int conversion overflows (NaN counts as the low end).
    static int floorFast(float v) {
        const double value = clampedForInt(v);
        if (value < -32768.0) {
            return static_cast<int>(std::floor(value));
        }
        return static_cast<int>(value + 32768.0) - 32768;
    }
    // ceil(v) under the same clamp.
    static int ceilFast(float v) {
        const double value = clampedForInt(v);
        if (value > 32768.0) {
            return static_cast<int>(std::ceil(value));
        }
        return 32768 - static_cast<int>(32768.0 - value);
    }
    // x times the fast inverse square root of x (one Newton step); 0 for 0.
    static float fastSqrt(float x) {
        const auto bits = std::bit_cast<std::int32_t>(x);
        // Unsigned arithmetic: a negative input must wrap, not overflow.
        const auto guess = std::bit_cast<float>(0x5F3759DFu - static_cast<std::uint32_t>(bits >> 1));
        return (x * guess) * (1.5f - (0.5f * x) * guess * guess);
    }
    // n + offset brought into 0 to 360; 360 itself stays 360.
    static int wrapAngle(int n, int offset);
    // The compass angle in degrees, 0 to 360, from (x2, z2) towards (x1, z1);
    // 180 when the two points are the same.
    static float yawBetween(float x1, float z1, float x2, float z2);
    static float distance(const Vec3f& a, const Vec3f& b);
    static float distanceExact(const Vec3f& a, const Vec3f& b);

  private:
    // Magnitudes beyond this have no fraction left and would overflow the offset trick.
    static constexpr double kIntegerLimit = 1073741824.0;

    static double clampedForInt(float v) {
        const double value = v;
        if (!(value > -kIntegerLimit)) {
            return -kIntegerLimit;
        }
        return value < kIntegerLimit ? value : kIntegerLimit;
    }
};
