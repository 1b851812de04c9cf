#pragma once

#include <cstdint>

namespace engine {

// Counters that grow with each kind of scene change, so a renderer can keep what it built from
// the scene for as long as the counter it depends on stays the same.
class SceneChanges {
  public:
    // Nodes made, deleted, re-parented, enabled or disabled; an object's mesh or material set.
    static uint64_t structure() { return structure_; }
    // A node with a parent changed its local transform.
    static uint64_t childMoves() { return childMoves_; }
    // A node without a parent changed its local transform.
    static uint64_t rootMoves() { return rootMoves_; }

    static void noteStructure() { ++structure_; }
    // Returns a stamp unique across all moves, larger than every stamp before it.
    static uint64_t noteMove(bool root) {
        ++(root ? rootMoves_ : childMoves_);
        return ++moveStamp_;
    }

  private:
    static inline uint64_t structure_ = 0;
    static inline uint64_t childMoves_ = 0;
    static inline uint64_t rootMoves_ = 0;
    static inline uint64_t moveStamp_ = 0;
};

}  // namespace engine
