#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/mesh_geometry.h"

namespace engine::sdl {

// Instances of one box that share a basis and sit whole box sizes apart: cells of a grid. A
// side that touches another occupied cell can never be seen.
class BoxGrid {
  public:
    using Cell = std::array<int, 3>;

    // The grid of instances placed like `reference` (a matrix with the box's basis).
    BoxGrid(const BoxSides& box, const mat4& reference);

    // The cell an instance with this matrix fills; empty when it is off the grid (another
    // basis, or not a whole number of boxes away from the reference).
    std::optional<Cell> cellOf(const mat4& matrix) const;
    void occupy(const Cell& cell);
    // Indexes the occupied cells; openSides() needs it after the last occupy().
    void seal();
    // Bit s set for each side s (-x, +x, -y, +y, -z, +z) whose neighbour cell is empty.
    int openSides(const Cell& cell) const;

    // A point (in the instances' space) in cell units: cell k spans k - 0.5 to k + 0.5 on
    // each axis, so side +x of cell k faces the point when k < x - 0.5.
    vec3 inCells(const vec3& point) const;

  private:
    static uint64_t keyOf(const Cell& cell);
    bool isOccupied(const Cell& cell) const;

    bool valid_ = false;
    mat4 reference_;
    mat4 inverse_;
    vec3 centre_;
    vec3 size_;
    std::vector<Cell> cells_;
    // Occupied cells of the box [low_, low_ + span_) as one flag each, when that box is small
    // enough; the hash set otherwise.
    Cell low_{};
    Cell span_{};
    std::vector<bool> dense_;
    std::unordered_set<uint64_t> sparse_;
};

}  // namespace engine::sdl
