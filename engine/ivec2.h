#pragma once

namespace engine {

// Two ints; window sizes, positions in pixels.
struct ivec2 {
    int x = 0;
    int y = 0;

    constexpr ivec2() = default;
    constexpr ivec2(int x, int y) : x(x), y(y) {}

    constexpr ivec2 operator+(const ivec2& o) const { return {x + o.x, y + o.y}; }
    constexpr ivec2 operator-(const ivec2& o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const ivec2&) const = default;
};

}  // namespace engine
