#pragma once

#include "vec3f.h"

// Rotation of a point about a pivot, for tools that place voxels by hand.
class calculator {
  public:
    virtual ~calculator() = default;

    // The angles are in half turns; the point is rotated about X, then Y, then
    // Z around the pivot.
    static Vec3f rotateAroundPivot(double pivotX, double pivotY, double pivotZ, double x, double y, double z,
                                   double a, double b, double c);
};
