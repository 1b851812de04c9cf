/*
 * Creates dummy nodes registered with the world and clones them without their children.
 */
#include "engine/node_dummy.h"

namespace engine {

NodeDummyPtr NodeDummy::create() {
    return adopt(std::make_shared<NodeDummy>());
}

NodePtr NodeDummy::cloneNode() const {
    auto copy = create();
    copyNodeStateTo(*copy);
    return copy;
}

}  // namespace engine
