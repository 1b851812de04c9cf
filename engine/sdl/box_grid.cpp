/*
 * Maps box instances to whole-number cells and counts how many instances fill each, so a side can
 * be tested for an occupied neighbour. Cells come from cellOf() and go in and out through occupy()
 * and vacate(); seal() indexes the waiting ones, rebuilding the counts as an array over their
 * bounding box or as a hash. An empty `dense_` means the hash is in use. Each change also raises
 * the revision and enters a short log, read with changesSince() and restarted by forgetChanges().
 */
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
// Up to this many cells in the occupied cells' bounding box, counts in an array answer faster
// than a hash.
constexpr long long kDenseCells = 1 << 22;
// Beyond this many cells changed at once, looking at every cell's neighbours is cheaper than
// asking which are beside a change.
constexpr size_t kLoggedChanges = 16;

// Compares only the 3x3 linear parts, so translation is ignored; with a largest element of 2,
// differences up to 2e-5 pass.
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

// Undoes the reference matrix, then measures from the box centre in box sizes: for a box 2 wide, a
// local x 3 past the centre gives 1.5, the border of cells 1 and 2.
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
        // The negated test refuses NaN too. The limit keeps a cell and its direct neighbours
        // within the 21 bits keyOf() gives each axis.
        if (!(std::fabs(axes[axis] - rounded) <= kAlignment) || std::fabs(rounded) >= kCellLimit) {
            return std::nullopt;
        }
        cell[static_cast<size_t>(axis)] = static_cast<int>(rounded);
    }
    return cell;
}

// Adding the limit makes the values non-negative before packing; x lands in the top bits, z in the
// lowest 21. seal() unpacks keys by the same layout, so the two must change together.
uint64_t BoxGrid::keyOf(const Cell& cell) {
    uint64_t key = 0;
    for (const int value : cell) {
        key = key << 21 | static_cast<uint64_t>(value + kCellLimit);
    }
    return key;
}

// x runs fastest: with spans 4, 3, 2, offsets (1, 2, 1) give (1 * 3 + 2) * 4 + 1 = 21. The scan in
// seal() relies on this order.
std::optional<size_t> BoxGrid::denseIndexOf(const Cell& cell) const {
    long long index = 0;
    for (size_t axis = 3; axis-- > 0;) {
        const int offset = cell[axis] - low_[axis];
        if (offset < 0 || offset >= span_[axis]) {
            return std::nullopt;
        }
        index = index * span_[axis] + offset;
    }
    return static_cast<size_t>(index);
}

void BoxGrid::logChange(const Cell& cell) {
    ++revision_;
    // The 17th change drops the list, which stays dropped until forgetChanges(); the revision
    // still grows.
    if (changes_.size() >= kLoggedChanges) {
        tooManyChanges_ = true;
        changes_.clear();
    }
    if (!tooManyChanges_) {
        changes_.push_back(cell);
    }
}

const std::vector<BoxGrid::Cell>* BoxGrid::changesSince(uint64_t revision) const {
    // Only the revision of the last forgetChanges() gets an answer, since the log begins there. An
    // empty list means nothing changed.
    return !tooManyChanges_ && revision == loggedFrom_ ? &changes_ : nullptr;
}

void BoxGrid::forgetChanges() {
    changes_.clear();
    tooManyChanges_ = false;
    loggedFrom_ = revision_;
}

void BoxGrid::occupy(const Cell& cell) {
    logChange(cell);
    if (!sealed_) {
        pending_.push_back(cell);
        return;
    }
    if (dense_.empty()) {
        ++sparse_[keyOf(cell)];
    } else if (const std::optional<size_t> index = denseIndexOf(cell)) {
        ++dense_[*index];
    } else {
        // Outside the array's box: the next seal() makes room.
        pending_.push_back(cell);
        sealed_ = false;
    }
}

void BoxGrid::vacate(const Cell& cell) {
    // A waiting cell has no count to lower yet, so it must be indexed first.
    seal();
    logChange(cell);
    if (dense_.empty()) {
        const auto found = sparse_.find(keyOf(cell));
        if (found != sparse_.end() && --found->second <= 0) {
            sparse_.erase(found);
        }
    } else if (const std::optional<size_t> index = denseIndexOf(cell); index && dense_[*index] > 0) {
        --dense_[*index];
    }
}

void BoxGrid::seal() {
    if (sealed_) {
        return;
    }
    sealed_ = true;
    // Every occupied cell with its count: those indexed so far, then the waiting ones.
    std::vector<std::pair<Cell, int>> cells;
    if (dense_.empty()) {
        for (const auto& [key, count] : sparse_) {
            Cell cell{};
            for (size_t axis = 3; axis-- > 0;) {
                cell[axis] = static_cast<int>((key >> (21 * (2 - axis))) & ((1u << 21) - 1)) - kCellLimit;
            }
            cells.emplace_back(cell, count);
        }
    } else {
        size_t index = 0;
        for (int z = 0; z < span_[2]; ++z) {
            for (int y = 0; y < span_[1]; ++y) {
                for (int x = 0; x < span_[0]; ++x, ++index) {
                    if (dense_[index] > 0) {
                        cells.push_back({{low_[0] + x, low_[1] + y, low_[2] + z}, dense_[index]});
                    }
                }
            }
        }
    }
    for (const Cell& cell : pending_) {
        cells.emplace_back(cell, 1);
    }
    pending_.clear();
    dense_.clear();
    sparse_.clear();
    // With nothing occupied both stores stay empty, and countOf() answers 0 through the hash.
    if (cells.empty()) {
        span_ = {};
        return;
    }
    Cell high = cells.front().first;
    low_ = high;
    for (const auto& [cell, count] : cells) {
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
    // Two cells at opposite corners of a 200 * 200 * 200 box span 8,000,000 cells, over the
    // 4,194,304 allowed, so they go to the hash.
    if (volume <= kDenseCells) {
        dense_.assign(static_cast<size_t>(volume), 0);
        for (const auto& [cell, count] : cells) {
            dense_[*denseIndexOf(cell)] += count;
        }
    } else {
        for (const auto& [cell, count] : cells) {
            sparse_[keyOf(cell)] += count;
        }
    }
}

int BoxGrid::countOf(const Cell& cell) const {
    if (dense_.empty()) {
        const auto found = sparse_.find(keyOf(cell));
        return found != sparse_.end() ? found->second : 0;
    }
    const std::optional<size_t> index = denseIndexOf(cell);
    return index ? dense_[*index] : 0;
}

int BoxGrid::openSides(const Cell& cell) const {
    int open = 0;
    // side / 2 is the axis and an odd side the positive direction: side 3 looks at +y. A lone cell
    // yields all six bits, 63.
    for (int side = 0; side < 6; ++side) {
        Cell neighbour = cell;
        neighbour[static_cast<size_t>(side / 2)] += side % 2 == 0 ? -1 : 1;
        if (countOf(neighbour) == 0) {
            open |= 1 << side;
        }
    }
    return open;
}

}  // namespace engine::sdl
