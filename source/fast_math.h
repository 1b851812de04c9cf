#pragma once

#include "vec3f.h"

// The number helpers the map geometry and the entity physics share. Their
// results are those of the game server's physics, approximations included, so
// the client predicts exactly what the server computes.
class FastMath {
  public:
    // floor(v) for |v| below 2^30; larger magnitudes and NaN are clamped first so
    // that no float-to-int conversion overflows (NaN counts as the low end).
    static int floorFast(float v);
    // ceil(v) under the same clamp.
    static int ceilFast(float v);
    // x times the fast inverse square root of x (one Newton step); 0 for 0.
    static float fastSqrt(float x);
    // n + offset brought into 0 to 360; 360 itself stays 360.
    static int wrapAngle(int n, int offset);
    // The compass angle in degrees, 0 to 360, from (x2, z2) towards (x1, z1);
    // 180 when the two points are the same.
    static float yawBetween(float x1, float z1, float x2, float z2);
    static float distance(const Vec3f& a, const Vec3f& b);
    static float distanceExact(const Vec3f& a, const Vec3f& b);
};
