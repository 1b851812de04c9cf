#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

// What changed in the scene since a renderer last looked: counters of moves and the nodes whose
// subtrees changed in structure, so it can keep what it built from the rest.
class SceneChanges {
  public:
    // A node with a parent changed its local transform (roots that moved are listed below).
    static uint64_t childMoves() { return childMoves_; }

    // A node whose subtree changed in structure: it was made, deleted, moved to another parent,
    // enabled or disabled, or (an object) given a mesh or material. The address stays
    // comparable after the node is gone; `node` tells whether it still lives.
    struct TouchedNode {
        const Node* address;
        std::weak_ptr<Node> node;
    };

    static void noteStructure(Node& node);
    // The nodes touched since the last call, oldest first; empty with `overflowed` set when
    // there were too many to keep, so the caller must look at the whole scene.
    static std::vector<TouchedNode> takeTouchedNodes(bool& overflowed);
    // The roots that moved since the last look, each once, when they were few enough to keep
    // (`overflowed` otherwise); a root that changed in structure is left out, as its tree is
    // gathered again. Take it right after the touched nodes.
    static std::vector<TouchedNode> takeMovedRoots(bool& overflowed);
    // Grows with every structure change, whether or not the touched nodes could be kept.
    static uint64_t structureStamp() { return structureStamp_; }
    // `node` changed its local transform; returns a stamp unique across all moves, larger than
    // every stamp before it. A node whose subtree changed in structure since the last look is
    // gathered again anyway, so its moves are not counted.
    static uint64_t noteMove(Node& node);

  private:
    static inline uint64_t childMoves_ = 0;
    static inline uint64_t moveStamp_ = 0;
    static inline uint64_t structureStamp_ = 0;
    static inline std::vector<TouchedNode> touched_;
    static inline bool overflowed_ = false;
    static inline std::vector<TouchedNode> movedRoots_;
    static inline bool movedRootsOverflowed_ = false;
    // How many times the touched nodes were taken.
    static inline uint64_t looks_ = 0;
};

}  // namespace engine
