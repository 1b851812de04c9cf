#pragma once

#include <cstdint>
#include <optional>

#include "engine/mat4.h"
#include "engine/sdl/box_grid.h"

namespace engine {
class Node;
}

namespace engine::sdl {

// One drawn surface of one object in a kept batch: where it is, and the stamps that tell
// whether it moved since.
struct InstanceRecord {
    const Node* object = nullptr;
    const Node* root = nullptr;
    // The largest local stamp from the object up to, not including, its root.
    uint64_t chainStamp = 0;
    uint64_t rootStamp = 0;
    // World transform, or relative to the batch's anchor once the batch has one.
    mat4 matrix;
    std::optional<BoxGrid::Cell> cell;
    int openSides = 0x3f;

    static InstanceRecord of(const Node& object);
    // Takes the current stamps; true when the object moved relative to its root (or at all,
    // when `withRoot`).
    bool takeStamps(bool withRoot);
};

}  // namespace engine::sdl
