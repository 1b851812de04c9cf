#pragma once

#include <memory>

#include "bridge.h"

// A 32 by 32 map of cell size 1 built in code, with two shapes: shape 0 a full
// block, shape 1 a half-height slab. The floor is layer 0 everywhere except a
// gap of two columns; a wall of three layers stands across the map at x 5 to 6.
// Height-test convention: the floor is walked on at y 0, the wall fills y 0 to 3.
class EntityFixture {
  public:
    static constexpr float kGapX = -5.5f;  // over columns 10 and 11
    static constexpr float kWallX = 5.0f;  // column 21, layers 1 to 3

    // An empty map with the two shapes.
    static std::unique_ptr<bridge> emptyMap();
    // The floor, the gap and the wall.
    static std::unique_ptr<bridge> motionMap();
    // Puts a half slab on the floor of the cell holding (x, 0, z).
    static void addSlab(bridge& map, float x, float z);
};
