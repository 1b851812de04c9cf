/*
 * Adds, subtracts and scales pairs of floats component by component, returning new values and
 * leaving the operands as they are.
 */
#pragma once

namespace engine {

// Two floats; gamepad sticks and screen points.
struct vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr vec2() = default;
    constexpr vec2(float x, float y) : x(x), y(y) {}

    constexpr vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly, without a tolerance.
    constexpr bool operator==(const vec2&) const = default;
};

}  // namespace engine
