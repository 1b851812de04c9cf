/*
 * Notes where an object stands and later tells whether it moved, by comparing the largest stamp on
 * its parent chain and its root's stamp with those noted before.
 */
#include "engine/sdl/instance_record.h"

#include <algorithm>

#include "engine/node.h"

namespace engine::sdl {

InstanceRecord InstanceRecord::of(const Node& object) {
    InstanceRecord record;
    record.object = &object;
    record.matrix = object.getWorldTransform();
    record.takeStamps(true);
    return record;
}

bool InstanceRecord::takeStamps(bool withRoot) {
    uint64_t chain = 0;
    const Node* node = object;
    while (node->parentNode() != nullptr) {
        chain = std::max(chain, node->getLocalStamp());
        node = node->parentNode();
    }
    // For an object without a parent the loop never runs: chain stays 0 and its own stamp is the
    // root's.
    const uint64_t rootNow = node->getLocalStamp();
    const bool moved = chain != chainStamp || (withRoot && rootNow != rootStamp);
    root = node;
    chainStamp = chain;
    rootStamp = rootNow;
    return moved;
}

}  // namespace engine::sdl
