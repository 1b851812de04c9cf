#pragma once

#include "vec3f.h"

// A point seen from the map column that holds it, in the height-test
// convention: the examined cell spans top - cellSize (exclusive) to top.
struct ColumnPoint {
    // Distance from the column's lowest-x face, 0 <= x < size.
    float x = 0.0f;
    // Distance from the column's highest-z face, 0 < z <= size.
    float z = 0.0f;
    float y = 0.0f;
    float size = 1.0f;
    float half = 0.5f;
    // The examined cell's top: ceil(y / size) * size.
    float top = 1.0f;

    static ColumnPoint of(const Vec3f& p, int cellSize);
};
