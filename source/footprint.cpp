/*
 * Decides whether a point within a square column may be entered. Codes 1 to 12 form three groups
 * of four quarter turns; turned maps the point into the unturned frame, so each group needs a
 * single test, while 0 and 13 need no turn.
 */
#include "footprint.h"

#include "fast_math.h"

namespace {

// The column point measured from the corner a quarter-turned footprint grows from.
struct Turned {
    float a;
    float b;
    float cornerX;
    float cornerZ;
};

Turned turned(int quarter, const ColumnPoint& p) {
    const float s = p.size;
    switch (quarter) {
        case 0:
            return {p.x, p.z, s, s};
        case 1:
            return {s - p.x, p.z, 0.0f, s};
        case 2:
            return {s - p.x, s - p.z, 0.0f, 0.0f};
        default:
            return {p.x, s - p.z, s, 0.0f};
    }
}

float distanceFrom(const ColumnPoint& p, float cx, float cz) {
    const float dx = p.x - cx;
    const float dz = p.z - cz;
    return FastMath::fastSqrt(dx * dx + dz * dz);
}

}  // namespace

bool Footprint::canEnter(int code, const ColumnPoint& p) {
    const float s = p.size;
    if (code == 0) {
        return true;
    }
    // Diagonal half: with size 1, code 1 admits (0.6, 0.5) because 1.1 >= 1.
    if (code >= 1 && code <= 4) {
        const Turned t = turned(code - 1, p);
        return t.a + t.b >= s;
    }
    if (code >= 5 && code <= 8) {
        const Turned t = turned(code - 5, p);
        return distanceFrom(p, t.cornerX, t.cornerZ) <= s && t.a <= s && t.b <= s;
    }
    if (code >= 9 && code <= 12) {
        const int quarter = code - 9;
        const Turned t = turned(quarter, p);
        // Codes 9 to 12 test x, z, s - x and s - z in turn.
        return quarter % 2 == 0 ? t.a >= p.half : t.b >= p.half;
    }
    if (code == 13) {
        return distanceFrom(p, p.half, p.half) <= p.half;
    }
    return false;
}
