#include "engine/sdl/box_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/matrix_measures.h"

namespace engine::sdl {

namespace {

// How far off a whole number of boxes an instance may sit, in boxes.
constexpr float kAlignment = 1e-3f;
// Relative difference allowed between two bases that count as the same.
constexpr float kSameBasis = 1e-5f;
// Cells are packed into 21 bits per axis.
constexpr int kCellLimit = 1 << 19;
// Up to this many cells in the occupied cells' bounding box, flags in an array answer faster
// than a hash set.
constexpr long long kDenseCells = 1 << 24;

bool sameBasis(const mat4& a, const mat4& b) {
    float largest = 0.0f;
    float difference = 0.0f;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            largest = std::max(largest, std::fabs(a(row, column)));
            difference = std::max(difference, std::fabs(a(row, column) - b(row, column)));
        }
    }
    return difference <= kSameBasis * largest;
}

}  // namespace

BoxGrid::BoxGrid(const BoxSides& box, const mat4& reference)
    : reference_(reference), centre_(box.centre), size_(box.half * 2.0f) {
    const float determinant = linearDeterminant(reference);
    valid_ = std::isfinite(determinant) && std::fabs(determinant) > 1e-12f && size_.x > 0.0f && size_.y > 0.0f &&
             size_.z > 0.0f;
    if (valid_) {
        inverse_ = reference.inverseAffine();
    }
}

vec3 BoxGrid::inCells(const vec3& point) const {
    const vec3 local = inverse_.transformPoint(point) - centre_;
    return {local.x / size_.x, local.y / size_.y, local.z / size_.z};
}

std::optional<BoxGrid::Cell> BoxGrid::cellOf(const mat4& matrix) const {
    if (!valid_ || !sameBasis(matrix, reference_)) {
        return std::nullopt;
    }
    // The box centre of the instance, measured in boxes from the reference's.
    const vec3 offset = inCells(matrix.transformPoint(centre_));
    Cell cell{};
    const float axes[3] = {offset.x, offset.y, offset.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float rounded = std::round(axes[axis]);
        if (!(std::fabs(axes[axis] - rounded) <= kAlignment) || std::fabs(rounded) >= kCellLimit) {
            return std::nullopt;
        }
        cell[static_cast<size_t>(axis)] = static_cast<int>(rounded);
    }
    return cell;
}

uint64_t BoxGrid::keyOf(const Cell& cell) {
    uint64_t key = 0;
    for (const int value : cell) {
        key = key << 21 | static_cast<uint64_t>(value + kCellLimit);
    }
    return key;
}

void BoxGrid::occupy(const Cell& cell) {
    cells_.push_back(cell);
}

void BoxGrid::seal() {
    dense_.clear();
    sparse_.clear();
    if (cells_.empty()) {
        span_ = {};
        return;
    }
    Cell high = cells_.front();
    low_ = cells_.front();
    for (const Cell& cell : cells_) {
        for (size_t axis = 0; axis < 3; ++axis) {
            low_[axis] = std::min(low_[axis], cell[axis]);
            high[axis] = std::max(high[axis], cell[axis]);
        }
    }
    long long volume = 1;
    for (size_t axis = 0; axis < 3; ++axis) {
        span_[axis] = high[axis] - low_[axis] + 1;
        volume *= span_[axis];
    }
    if (volume <= kDenseCells) {
        dense_.assign(static_cast<size_t>(volume), false);
        for (const Cell& cell : cells_) {
            dense_[static_cast<size_t>(((cell[2] - low_[2]) * static_cast<long long>(span_[1]) + cell[1] - low_[1]) *
                                           span_[0] +
                                       cell[0] - low_[0])] = true;
        }
    } else {
        for (const Cell& cell : cells_) {
            sparse_.insert(keyOf(cell));
        }
    }
}

bool BoxGrid::isOccupied(const Cell& cell) const {
    if (dense_.empty()) {
        return sparse_.contains(keyOf(cell));
    }
    long long index = 0;
    for (size_t axis = 3; axis-- > 0;) {
        const int offset = cell[axis] - low_[axis];
        if (offset < 0 || offset >= span_[axis]) {
            return false;
        }
        index = index * span_[axis] + offset;
    }
    return dense_[static_cast<size_t>(index)];
}

int BoxGrid::openSides(const Cell& cell) const {
    int open = 0;
    for (int side = 0; side < 6; ++side) {
        Cell neighbour = cell;
        neighbour[static_cast<size_t>(side / 2)] += side % 2 == 0 ? -1 : 1;
        if (!isOccupied(neighbour)) {
            open |= 1 << side;
        }
    }
    return open;
}

}  // namespace engine::sdl
