#pragma once

#include "column_point.h"

// The solid a collision code describes within its cell, in the height-test
// convention. Codes above 100 are the same solid upside down.
class CollisionSolid {
  public:
    static constexpr int kFlippedOffset = 100;
    static constexpr int kLastBaseCode = 37;

    explicit CollisionSolid(int code);

    // False for codes that name no solid; such a cell neither holds nor carries anything.
    bool isKnown() const { return base >= 0 && base <= kLastBaseCode; }
    int baseCode() const { return base; }
    bool isFlipped() const { return flipped; }

    // The walkable height over the column point: the solid's top there, or the
    // cell's bottom where the point misses the solid. Only for known codes.
    float groundHeight(const ColumnPoint& point) const;
    // Whether the point lies within the solid. Only for known codes.
    bool contains(const ColumnPoint& point) const;

  private:
    // The upright solid over a column point: whether the point is over it and its top there.
    struct Profile {
        bool over;
        float top;
    };

    Profile upright(const ColumnPoint& point) const;

    int base;
    bool flipped;
};
