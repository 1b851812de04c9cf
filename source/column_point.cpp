/*
 * Turns a world position into offsets within its map column, the form CollisionSolid works on.
 */
#include "column_point.h"

#include "fast_math.h"

ColumnPoint ColumnPoint::of(const Vec3f& p, int cellSize) {
    const auto s = static_cast<float>(cellSize);
    ColumnPoint column;
    column.x = p.x - static_cast<float>(FastMath::floorFast(p.x / s)) * s;
    // Floor plus one, not ceil, gives the full size on a border: size 20 and p.z = 40 give 60 - 40
    // = 20, not 0.
    column.z = static_cast<float>(FastMath::floorFast(p.z / s) + 1) * s - p.z;
    column.y = p.y;
    column.size = s;
    column.half = s / 2.0f;
    column.top = static_cast<float>(FastMath::ceilFast(p.y / s)) * s;
    return column;
}
