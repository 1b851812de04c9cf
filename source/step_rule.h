#pragma once

#include <optional>

#include "collision_solid.h"
#include "vec3i.h"

class bridge;

// Whether a walker standing on one cell may move to stand on another, judged
// cell by cell from the two cells' solids: a walk, a leap, or no move. Nothing
// in the client's own movement uses it; the entity physics steps by points.
class StepRule {
  public:
    static constexpr int kNoMove = 0;
    // Across faces that meet within the climb a walker makes without a dash.
    static constexpr int kWalk = 1;
    // A jump of up to one cell up or down, over a one-cell gap, or a dash down.
    static constexpr int kLeap = 2;

    explicit StepRule(const bridge& map) : map(map) {}

    // Prints its reasoning when verbose; "out of bounds" for a target on the
    // empty bottom layer is printed always.
    int judge(const Vec3i& from, const Vec3i& to, bool verbose) const;

  private:
    // The solid a walker stands on in a cell, when it holds one.
    std::optional<CollisionSolid> groundOf(const Vec3i& cell) const;
    // The target's surface minus the source's where their faces meet, with
    // (sx, sz) the side of the source cell that faces the target.
    float faceGap(const Vec3i& from, const CollisionSolid& source, const Vec3i& to,
                  const CollisionSolid& target, int sx, int sz) const;
    // Whether a cell on the straight line between the two, at the source's layer, holds a solid.
    bool isPathBlocked(const Vec3i& from, const Vec3i& to) const;
    bool isSolid(const Vec3i& cell) const;

    const bridge& map;
};
