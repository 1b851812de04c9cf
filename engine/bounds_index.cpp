/*
 * Builds a binary tree of boxes over a container's members and collects the nodes that change
 * afterwards. Nodes are laid out depth first, so a first child directly follows its parent and
 * only the second child's index is stored. Too many changes empty the index and mark it stale
 * until the next build().
 */
#include "engine/bounds_index.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {
namespace {

constexpr uint32_t kLeafSize = 4;

uint64_t nextIndexId() {
    static uint64_t last = 0;
    // Ids start at 1 and do not repeat, so a node's mark matches one build of one index.
    return ++last;
}

float centreOn(const BoundBox& box, int axis) {
    const vec3 centre = (box.low + box.high) * 0.5f;
    return axis == 0 ? centre.x : axis == 1 ? centre.y : centre.z;
}

}  // namespace

BoundsIndex::BoundsIndex() : id_(nextIndexId()) {}

void BoundsIndex::build(std::vector<Member> members) {
    // A fresh id forgets which nodes were marked as changed in the old tree.
    id_ = nextIndexId();
    changed_.clear();
    stale_ = false;
    std::erase_if(members, [](const Member& member) { return member.box.isEmpty(); });
    members_ = std::move(members);
    tree_.clear();
    if (!members_.empty()) {
        tree_.reserve(2 * members_.size() / kLeafSize + 1);
        buildRange(0, static_cast<uint32_t>(members_.size()));
    }
}

uint32_t BoundsIndex::buildRange(uint32_t first, uint32_t count) {
    // An index and not a reference, because the recursion grows tree_ and may move it.
    const auto self = static_cast<uint32_t>(tree_.size());
    tree_.emplace_back();
    BoundBox box;
    BoundBox centres;
    for (uint32_t m = first; m < first + count; ++m) {
        box.add(members_[m].box);
        centres.add((members_[m].box.low + members_[m].box.high) * 0.5f);
    }
    tree_[self].box = box;
    if (count <= kLeafSize) {
        tree_[self].first = first;
        tree_[self].count = count;
        return self;
    }
    // Halve along the widest spread of centres; depth stays near log2 of the member count.
    const vec3 spread = centres.high - centres.low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    const uint32_t half = count / 2;
    // Splitting by count ends the recursion even when all centres coincide: 5 members become 2 and
    // 3.
    std::nth_element(
        members_.begin() + first, members_.begin() + first + half, members_.begin() + first + count,
        [axis](const Member& a, const Member& b) { return centreOn(a.box, axis) < centreOn(b.box, axis); });
    buildRange(first, half);
    const uint32_t second = buildRange(first + half, count - half);
    tree_[self].first = second;
    tree_[self].count = 0;
    return self;
}

void BoundsIndex::noteChanged(Node& node) {
    if (stale_ || node.boundsNotedIn_ == id_) {
        return;
    }
    // A node that no shared pointer owns cannot be held, so it is passed over.
    std::shared_ptr<Node> held = node.weak_from_this().lock();
    if (!held) {
        return;
    }
    node.boundsNotedIn_ = id_;
    changed_.push_back(std::move(held));
    // With 80 members the limit is 18, and the 19th change makes the index stale.
    if (changed_.size() > 8 + members_.size() / 8) {
        // Rebuilding beats offering this many; hold nothing until then.
        stale_ = true;
        members_.clear();
        tree_.clear();
        changed_.clear();
    }
}

}  // namespace engine
