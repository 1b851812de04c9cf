/*
 * Tells how high the ground is over a point of a map column and whether the point lies inside the
 * solid there. The constructor splits a code into a base shape and a flipped flag, and upright
 * gives that shape's outline and top at the point's x and z. Both groundHeight and contains start
 * from this profile and do the turning over themselves, each in its own way. Tops are absolute
 * heights, derived from the top of the examined cell.
 */
#include "collision_solid.h"

#include "fast_math.h"

namespace {

float squared(float v) {
    return v * v;
}

// Squared distance of the column point from (cx, cz).
float squaredFrom(const ColumnPoint& p, float cx, float cz) {
    return squared(p.x - cx) + squared(p.z - cz);
}

// The corners (x, z) that codes 21 to 28 curve around, in code order.
struct Corner {
    float x;
    float z;
};
// The index runs from 0 to 3, so callers subtract the first code of their group: code 26 gives
// index 1, the corner (s, s).
Corner cornerOf(int index, float s) {
    static constexpr int cornerX[] = {1, 1, 0, 0};
    static constexpr int cornerZ[] = {0, 1, 1, 0};
    return {cornerX[index] * s, cornerZ[index] * s};
}

// These shapes are centred on the cell's half height, so turning them over changes nothing.
bool isSymmetricAboutMiddle(int base) {
    return base >= 34 && base <= 36;
}

// Codes whose flipped ground is the upright one (the solid fills the cell's height).
bool isFullHeight(int base) {
    return (base >= 5 && base <= 8) || (base >= 21 && base <= 24) || (base >= 29 && base <= 32) ||
           isSymmetricAboutMiddle(base) || base == 37;
}

}  // namespace

// Code 103 becomes base 3, flipped. Code 100 itself is not above the offset, so it stays base 100,
// which isKnown rejects.
CollisionSolid::CollisionSolid(int code)
    : base(code > kFlippedOffset ? code - kFlippedOffset : code), flipped(code > kFlippedOffset) {}

// The top counts only where over is true. Outside the outline of codes 25 to 28 and 34 the root is
// even taken of a negative number, so callers must test over first.
CollisionSolid::Profile CollisionSolid::upright(const ColumnPoint& p) const {
    const float s = p.size;
    const float h = p.half;
    const float b = p.top;
    const float x = p.x;
    const float z = p.z;
    switch (base) {
        case 0:
            return {true, b};
        // Codes 1 to 4 are ramps across the whole cell, each rising towards another face. With b =
        // 40, s = 20 and z = 5, code 1 gives 35 and code 3 gives 25.
        case 1:
            return {true, b - z};
        case 2:
            return {true, b - s + x};
        case 3:
            return {true, b - s + z};
        case 4:
            return {true, b - x};
        case 5:
            return {x > z, b};
        case 6:
            return {x + z > s, b};
        case 7:
            return {z > x, b};
        case 8:
            return {x + z < s, b};
        // Codes 9 to 12 rise from the cell's bottom at the diagonal to its top in one corner. With
        // b = 40, s = 20, x = 15 and z = 5, code 9 gives 30.
        case 9:
            return {x > z, b - s + x - z};
        case 10:
            return {x + z > s, b - 2 * s + x + z};
        case 11:
            return {z > x, b - s + z - x};
        case 12:
            return {x + z < s, b - x - z};
        // Codes 13 to 16 are full on one side of the diagonal and fall to the cell's bottom at the
        // far corner. With b = 40, s = 20, x = 5 and z = 15, code 13 gives 30.
        case 13:
            return {true, x > z ? b : b + x - z};
        case 14:
            return {true, x + z > s ? b : b + x + z - s};
        case 15:
            return {true, z > x ? b : b + z - x};
        case 16:
            return {true, x + z < s ? b : b + s - x - z};
        // Codes 17 to 20 are quarter cylinders of radius s lying along one face. With b = 40, s =
        // 20 and z = 12, code 17 gives 20 + sqrt(400 - 144), about 36.
        case 17:
            return {true, b - s + FastMath::fastSqrt(s * s - z * z)};
        case 18:
            return {true, b - s + FastMath::fastSqrt(s * s - squared(s - x))};
        case 19:
            return {true, b - s + FastMath::fastSqrt(s * s - squared(s - z))};
        case 20:
            return {true, b - s + FastMath::fastSqrt(s * s - x * x)};
        case 21:
        case 22:
        case 23:
        case 24: {
            const Corner corner = cornerOf(base - 21, s);
            return {FastMath::fastSqrt(squaredFrom(p, corner.x, corner.z)) < s, b};
        }
        // Quarter-round like codes 21 to 24, but domed: the top falls from b at the corner to the
        // cell's bottom at distance s.
        case 25:
        case 26:
        case 27:
        case 28: {
            const Corner corner = cornerOf(base - 25, s);
            const float d2 = squaredFrom(p, corner.x, corner.z);
            return {d2 < s * s, b - s + FastMath::fastSqrt(s * s - d2)};
        }
        case 29:
            return {z < h, b};
        case 30:
            return {x > h, b};
        case 31:
            return {z > h, b};
        case 32:
            return {x < h, b};
        case 33:
            return {true, b - h};
        // A ball of radius h in the middle of the cell; this is its upper half, and contains
        // mirrors it for the lower one.
        case 34: {
            const float d2 = squaredFrom(p, h, h);
            return {d2 < h * h, b - h + FastMath::fastSqrt(h * h - d2)};
        }
        case 35:
            return {true, b - h + FastMath::fastSqrt(h * h - squared(x - h))};
        case 36:
            return {true, b - h + FastMath::fastSqrt(h * h - squared(z - h))};
        case 37:
        default:
            return {FastMath::fastSqrt(squaredFrom(p, h, h)) < h, b};
    }
}

float CollisionSolid::groundHeight(const ColumnPoint& p) const {
    const Profile profile = upright(p);
    const float bottom = p.top - p.size;
    if (flipped && !isFullHeight(base)) {
        // Upside down, the solid reaches the cell's top wherever it stands; the
        // corner ramps keep their diagonal outline.
        if (base >= 9 && base <= 12) {
            return profile.over ? p.top : bottom;
        }
        return p.top;
    }
    // Upright solids and flipped full-height ones both end here.
    return profile.over ? profile.top : bottom;
}

bool CollisionSolid::contains(const ColumnPoint& p) const {
    // The full cube needs no height test, because the examined cell was chosen from the point's
    // own y.
    if (base == 0) {
        return true;
    }
    const Profile profile = upright(p);
    if (!profile.over) {
        return false;
    }
    if (isSymmetricAboutMiddle(base)) {
        const float middle = p.top - p.half;
        // The lower surface mirrors the upper one about the middle: with the cell from 20 to 40
        // and a top of 37, the solid spans 23 to 37.
        return p.y >= 2 * middle - profile.top && p.y <= profile.top;
    }
    if (flipped) {
        // The upright top is mirrored about the cell's middle: p.top = 40, size 20 and a profile
        // top of 35 give 80 - 20 - 35 = 25, so the solid lies from 25 upwards.
        return p.y >= 2 * p.top - p.size - profile.top;
    }
    return p.y <= profile.top;
}
