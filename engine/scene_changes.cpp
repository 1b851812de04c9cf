#include "engine/scene_changes.h"

#include "engine/node.h"

namespace engine {

namespace {

// Beyond this many changed nodes between two looks, looking at the whole scene is cheaper; the
// limit also bounds the list when nobody takes it (no window).
constexpr size_t kMaxTouchedNodes = 4096;

// Adds `node` to `nodes`, or drops the list and says so when it is full.
void remember(std::vector<SceneChanges::TouchedNode>& nodes, bool& overflowed, Node& node) {
    if (overflowed) {
        return;
    }
    if (nodes.size() >= kMaxTouchedNodes) {
        nodes.clear();
        overflowed = true;
        return;
    }
    nodes.push_back({&node, node.weak_from_this()});
}

std::vector<SceneChanges::TouchedNode> take(std::vector<SceneChanges::TouchedNode>& nodes, bool& overflowedNow,
                                            bool& overflowed) {
    overflowed = overflowedNow;
    overflowedNow = false;
    std::vector<SceneChanges::TouchedNode> taken;
    taken.swap(nodes);
    return taken;
}

}  // namespace

void SceneChanges::noteStructure(Node& node) {
    ++structureStamp_;
    node.structureNotedBefore_ = looks_ + 1;
    remember(touched_, overflowed_, node);
}

uint64_t SceneChanges::noteMove(Node& node) {
    if (node.structureNotedBefore_ == looks_ + 1) {
        return ++moveStamp_;
    }
    if (node.parentNode() != nullptr) {
        ++childMoves_;
    } else if (node.rootMoveNotedBefore_ != looks_ + 1) {
        node.rootMoveNotedBefore_ = looks_ + 1;
        remember(movedRoots_, movedRootsOverflowed_, node);
    }
    return ++moveStamp_;
}

std::vector<SceneChanges::TouchedNode> SceneChanges::takeTouchedNodes(bool& overflowed) {
    ++looks_;
    return take(touched_, overflowed_, overflowed);
}

std::vector<SceneChanges::TouchedNode> SceneChanges::takeMovedRoots(bool& overflowed) {
    return take(movedRoots_, movedRootsOverflowed_, overflowed);
}

}  // namespace engine
