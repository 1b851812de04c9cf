#pragma once

#include <string>

// A world position, velocity or offset; y is up. Built from a brace list, any
// component the list leaves out is 0.
struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3f operator+(const Vec3f& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vec3f operator*(float scale) const { return {x * scale, y * scale, z * scale}; }
    Vec3f operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    bool operator==(const Vec3f& other) const = default;

    // The vector from this point to `target`; the client has no subtraction operator.
    Vec3f towards(const Vec3f& target) const { return {target.x - x, target.y - y, target.z - z}; }

    // "x <0.5> y <999> z <-2>", each float in the default stream format.
    std::string toString() const;
};
