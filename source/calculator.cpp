/*
 * Rotates a point by shifting the pivot to the origin, applying three axis turns in sequence and
 * shifting back, in doubles until the result is narrowed to float.
 */
#include "calculator.h"

#include <cmath>
#include <numbers>

Vec3f calculator::rotateAroundPivot(double pivotX, double pivotY, double pivotZ, double x, double y, double z,
                                    double a, double b, double c) {
    const double ta = a * std::numbers::pi;
    const double tb = b * std::numbers::pi;
    const double tc = c * std::numbers::pi;
    double px = x - pivotX;
    double py = y - pivotY;
    double pz = z - pivotZ;

    // Rx rows (1, 0, 0), (0, cos, sin), (0, -sin, cos).
    const double ry1 = std::cos(ta) * py + std::sin(ta) * pz;
    const double rz1 = -std::sin(ta) * py + std::cos(ta) * pz;
    // Stored only after both formulas have run, because each needs the old py and pz.
    py = ry1;
    pz = rz1;
    // Ry rows (cos, 0, -sin), (0, 1, 0), (sin, 0, cos).
    const double rx2 = std::cos(tb) * px - std::sin(tb) * pz;
    const double rz2 = std::sin(tb) * px + std::cos(tb) * pz;
    px = rx2;
    pz = rz2;
    // Rz rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    const double rx3 = std::cos(tc) * px + std::sin(tc) * py;
    // With the pivot at the origin and c = 0.5, (1, 0, 0) becomes about (0, -1, 0).
    const double ry3 = -std::sin(tc) * px + std::cos(tc) * py;

    return {static_cast<float>(rx3 + pivotX), static_cast<float>(ry3 + pivotY),
            static_cast<float>(pz + pivotZ)};
}
