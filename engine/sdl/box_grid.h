#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/mesh_geometry.h"

namespace engine::sdl {

// Instances of one box that share a basis and sit whole box sizes apart: cells of a grid. A
// side that touches another occupied cell can never be seen. Cells are filled and emptied one
// by one as instances come and go, so a change costs what it touches.
class BoxGrid {
  public:
    using Cell = std::array<int, 3>;

    // The grid of instances placed like `reference` (a matrix with the box's basis).
    BoxGrid(const BoxSides& box, const mat4& reference);

    // The cell an instance with this matrix fills; empty when it is off the grid (another
    // basis, or not a whole number of boxes away from the reference).
    std::optional<Cell> cellOf(const mat4& matrix) const;
    // One more instance fills the cell; one fewer.
    void occupy(const Cell& cell);
    void vacate(const Cell& cell);
    // Indexes the occupied cells; openSides() needs it after a cell was filled.
    void seal();
    // Bit s set for each side s (-x, +x, -y, +y, -z, +z) whose neighbour cell is empty.
    int openSides(const Cell& cell) const;
    // Grows with every cell filled or emptied.
    uint64_t revision() const { return revision_; }
    // The cells filled or emptied since `revision`, when only a few were; null otherwise.
    const std::vector<Cell>* changesSince(uint64_t revision) const;
    // Every user of the grid has seen the changes so far.
    void forgetChanges();

    // A point (in the instances' space) in cell units: cell k spans k - 0.5 to k + 0.5 on
    // each axis, so side +x of cell k faces the point when k < x - 0.5.
    vec3 inCells(const vec3& point) const;

    // One number for a cell, for hashing.
    static uint64_t keyOf(const Cell& cell);

  private:
    // The cell's place in the dense counts; empty outside their box.
    std::optional<size_t> denseIndexOf(const Cell& cell) const;
    int countOf(const Cell& cell) const;

    bool valid_ = false;
    mat4 reference_;
    mat4 inverse_;
    vec3 centre_;
    vec3 size_;
    uint64_t revision_ = 0;
    // The cells changed from revision `loggedFrom_` on, unless there were too many.
    void logChange(const Cell& cell);
    std::vector<Cell> changes_;
    uint64_t loggedFrom_ = 0;
    bool tooManyChanges_ = false;
    // Occupied cells are counted in an array over the box [low_, low_ + span_) when that box
    // is small enough, in a hash otherwise; cells filled outside the array's box wait in
    // `pending_` until the next seal().
    bool sealed_ = false;
    Cell low_{};
    Cell span_{};
    std::vector<int> dense_;
    std::unordered_map<uint64_t, int> sparse_;
    std::vector<Cell> pending_;
};

}  // namespace engine::sdl
