#pragma once

#include <string>

// One map cell: x column, y layer (0 at the bottom), z row. Built from a brace
// list, any field the list leaves out is 0.
struct Vec3i {
    int x = 0;
    int y = 0;
    int z = 0;

    bool operator==(const Vec3i& other) const = default;

    // "x <3> y <0> z <17>".
    std::string toString() const;
};
