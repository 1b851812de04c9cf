/*
 * Does component-wise arithmetic and the usual products on three floats. The binary operators
 * return new values, and += and -= are built on them. length() comes from dot(), and normalize()
 * from length().
 */
#pragma once

#include <cmath>

namespace engine {

// Three floats in engine axes (z up).
struct vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr vec3() = default;
    constexpr vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Explicit, so that a lone float never turns into a vector unnoticed.
    explicit constexpr vec3(float v) : x(v), y(v), z(v) {}

    constexpr vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vec3 operator-() const { return {-x, -y, -z}; }
    constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr vec3& operator+=(const vec3& o) { return *this = *this + o; }
    constexpr vec3& operator-=(const vec3& o) { return *this = *this - o; }
    constexpr bool operator==(const vec3&) const = default;

    constexpr float dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Order matters: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1), and swapping the two flips the
    // sign.
    constexpr vec3 cross(const vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    // The zero vector stays zero instead of turning into NaN.
    vec3 normalize() const {
        const float l = length();
        // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length fails the test too and
        // gives zero.
        return l > 0.0f ? *this / l : vec3();
    }
    constexpr vec3 mul(const vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
};

}  // namespace engine
