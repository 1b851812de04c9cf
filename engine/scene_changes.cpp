#include "engine/scene_changes.h"

#include "engine/node.h"

namespace engine {

namespace {

// Beyond this many changed roots between two looks, looking at the whole scene is cheaper; the
// limit also bounds the list when nobody takes it (no window).
constexpr size_t kMaxTouchedRoots = 4096;

Node& rootOf(Node& node) {
    Node* at = &node;
    while (at->parentNode() != nullptr) {
        at = const_cast<Node*>(at->parentNode());
    }
    return *at;
}

}  // namespace

void SceneChanges::noteStructure(Node& node) {
    noteStructureOfRoot(rootOf(node));
}

void SceneChanges::noteStructureOfRoot(Node& node) {
    ++structureStamp_;
    if (overflowed_) {
        return;
    }
    if (touched_.size() >= kMaxTouchedRoots) {
        touched_.clear();
        overflowed_ = true;
        return;
    }
    touched_.push_back({&node, node.weak_from_this()});
}

std::vector<SceneChanges::TouchedRoot> SceneChanges::takeTouchedRoots(bool& overflowed) {
    overflowed = overflowed_;
    overflowed_ = false;
    std::vector<TouchedRoot> roots;
    roots.swap(touched_);
    return roots;
}

}  // namespace engine
