#include "engine/scene_changes.h"

#include "engine/node.h"

namespace engine {

namespace {

// Beyond this many changed nodes between two looks, looking at the whole scene is cheaper; the
// limit also bounds the list when nobody takes it (no window).
constexpr size_t kMaxTouchedNodes = 4096;

}  // namespace

void SceneChanges::noteStructure(Node& node) {
    ++structureStamp_;
    node.structureNotedBefore_ = looks_ + 1;
    if (overflowed_) {
        return;
    }
    if (touched_.size() >= kMaxTouchedNodes) {
        touched_.clear();
        overflowed_ = true;
        return;
    }
    touched_.push_back({&node, node.weak_from_this()});
}

uint64_t SceneChanges::noteMove(const Node& node) {
    if (node.structureNotedBefore_ != looks_ + 1) {
        ++(node.parentNode() == nullptr ? rootMoves_ : childMoves_);
    }
    return ++moveStamp_;
}

std::vector<SceneChanges::TouchedNode> SceneChanges::takeTouchedNodes(bool& overflowed) {
    ++looks_;
    overflowed = overflowed_;
    overflowed_ = false;
    std::vector<TouchedNode> nodes;
    nodes.swap(touched_);
    return nodes;
}

}  // namespace engine
