/*
 * Computes subtree boxes lazily and feeds the indexes that ray queries search. noteChanged() walks
 * up from a changed node, marking boxes stale and telling each index on the way. of() later
 * rebuilds stale boxes from the bottom up, and roots() does the same for the parentless nodes,
 * whose index is one static shared by the whole class.
 */
#include "engine/node_bounds.h"

#include "engine/object.h"
#include "engine/world.h"

namespace engine {
namespace {

BoundsIndex& rootIndex() {
    static BoundsIndex index;
    return index;
}

// A surface with fewer than three indices holds no triangle to hit, so it adds nothing; a node
// that is not an object gives an empty box.
BoundBox ownShapeOf(const Node& node) {
    BoundBox box;
    if (!node.isObject()) {
        return box;
    }
    const auto& object = static_cast<const Object&>(node);
    for (int surface = 0; surface < object.getNumSurfaces(); ++surface) {
        const Mesh::Surface& geometry = object.getMesh()->getSurface(surface);
        if (geometry.indices.size() >= 3) {
            box.add(geometry.boundMin);
            box.add(geometry.boundMax);
        }
    }
    return box;
}

}  // namespace

void NodeBounds::noteChanged(Node& node, bool ownShape) {
    if (ownShape) {
        node.boundsValid_ = false;
    }
    // A stale box implies stale ancestors, so the walk stops at the first stale parent.
    for (Node* at = &node;;) {
        Node* parent = at->parent_;
        BoundsIndex* container = parent != nullptr ? parent->childIndex_.get() : &rootIndex();
        // The index is told even when the parent's box is already stale: a sibling may have made
        // it so, and this member's change would go unnoted.
        if (container != nullptr) {
            container->noteChanged(*at);
        }
        if (parent == nullptr || !parent->boundsValid_) {
            return;
        }
        parent->boundsValid_ = false;
        at = parent;
    }
}

const BoundBox& NodeBounds::of(Node& node) {
    if (node.boundsValid_) {
        return node.subtreeBox_;
    }
    BoundBox box = ownShapeOf(node);
    std::vector<BoundsIndex::Member> members;
    size_t count = 0;
    node.forEachMember([&count](Node&) { ++count; });
    const bool indexed = count >= kIndexedMembers;
    const bool rebuild = indexed && (!node.childIndex_ || node.childIndex_->needsRebuild());
    if (rebuild) {
        members.reserve(count);
    }
    node.forEachMember([&](Node& member) {
        // The recursion makes each member's box valid before this node's, which keeps the rule
        // noteChanged() stops on: below a valid box there are only valid ones.
        const BoundBox memberBox = of(member).transformed(member.getTransform());
        box.add(memberBox);
        if (rebuild) {
            members.push_back({memberBox, member.shared_from_this()});
        }
    });
    // With 15 members an earlier index is dropped; with 16 it is built, or kept while it needs no
    // rebuild.
    if (!indexed) {
        node.childIndex_.reset();
    } else if (rebuild) {
        if (!node.childIndex_) {
            node.childIndex_ = std::make_unique<BoundsIndex>();
        }
        node.childIndex_->build(std::move(members));
    }
    node.subtreeBox_ = box;
    node.boundsValid_ = true;
    return node.subtreeBox_;
}

BoundsIndex* NodeBounds::childIndexOf(Node& node) {
    return node.childIndex_.get();
}

BoundsIndex& NodeBounds::roots() {
    BoundsIndex& index = rootIndex();
    if (index.needsRebuild()) {
        std::vector<BoundsIndex::Member> members;
        for (const auto& node : World::getNodes()) {
            if (node->parent_ == nullptr) {
                members.push_back({of(*node).transformed(node->getTransform()), node});
            }
        }
        index.build(std::move(members));
    }
    return index;
}

void NodeBounds::clearRoots() {
    rootIndex().build({});
}

}  // namespace engine
