#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bound_box.h"

namespace engine {

class Node;

// A box tree over the members of one container (a node's children, or the world's roots), in
// the container's frame, built once from their boxes. Members whose box changed since the build
// are kept aside and always offered, so the tree only has to be rebuilt after many changes.
// Offers may include nodes that left the container or repeat one; callers check membership.
class BoundsIndex {
  public:
    struct Member {
        BoundBox box;
        std::shared_ptr<Node> node;
    };

    BoundsIndex();
    BoundsIndex(const BoundsIndex&) = delete;
    BoundsIndex& operator=(const BoundsIndex&) = delete;

    void build(std::vector<Member> members);
    // `node`'s box changed, or it joined or left the container.
    void noteChanged(Node& node);
    // Before the first build and after too many changes; a stale index holds no node.
    bool needsRebuild() const { return stale_; }

    // Offers every member whose box the segment origin + t * direction meets at some
    // t <= limit, and every changed one. `limit` is read again before each box, so a visitor
    // that finds nearer hits narrows the search.
    template <class Visit>
    void forEachMet(const vec3& origin, const vec3& direction, const float& limit, Visit&& visit);

  private:
    struct TreeNode {
        BoundBox box;
        uint32_t first = 0;  // leaf: first member; inner: the second child (the first follows)
        uint32_t count = 0;  // members of a leaf; 0 for an inner node
    };

    uint32_t buildRange(uint32_t first, uint32_t count);

    uint64_t id_;
    std::vector<Member> members_;
    std::vector<TreeNode> tree_;
    std::vector<std::shared_ptr<Node>> changed_;
    bool stale_ = true;
};

template <class Visit>
void BoundsIndex::forEachMet(const vec3& origin, const vec3& direction, const float& limit, Visit&& visit) {
    for (size_t i = 0; i < changed_.size(); ++i) {
        visit(*changed_[i]);
    }
    if (tree_.empty()) {
        return;
    }
    uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const TreeNode& at = tree_[stack[--depth]];
        float enter = 0.0f;
        if (!segmentMeetsBox(origin, direction, at.box.low, at.box.high, enter) || enter > limit) {
            continue;
        }
        if (at.count == 0) {
            const uint32_t self = static_cast<uint32_t>(&at - tree_.data());
            stack[depth++] = at.first;
            stack[depth++] = self + 1;
            continue;
        }
        for (uint32_t m = at.first; m < at.first + at.count; ++m) {
            const Member& member = members_[m];
            if (segmentMeetsBox(origin, direction, member.box.low, member.box.high, enter) &&
                enter <= limit) {
                visit(*member.node);
            }
        }
    }
}

}  // namespace engine
