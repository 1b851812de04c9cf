#pragma once

#include "engine/bound_box.h"
#include "engine/bounds_index.h"

namespace engine {

class Node;

// Boxes around node subtrees for ray queries, kept in each node's own frame so that moving a node
// leaves its subtree's box alone and only makes its ancestors' boxes stale. A change marks the
// node and its ancestors up to the first already stale one; boxes are rebuilt when next asked for.
class NodeBounds {
  public:
    // Containers with at least this many members keep an index of them.
    static constexpr size_t kIndexedMembers = 16;

    // The node moved, joined or left a parent, or (with `ownShape`) its own geometry changed.
    static void noteChanged(Node& node, bool ownShape);
    // Everything under `node`, in its frame; empty when there is nothing to hit.
    static const BoundBox& of(Node& node);
    // The node's index of its children, when it has that many; null otherwise.
    static BoundsIndex* childIndexOf(Node& node);
    // The index of the world's roots, brought up to date.
    static BoundsIndex& roots();
    // Forgets every root (the world was cleared).
    static void clearRoots();
};

}  // namespace engine
