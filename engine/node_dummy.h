#pragma once

#include "engine/node.h"

namespace engine {

class NodeDummy;
using NodeDummyPtr = Ptr<NodeDummy>;

// A node that only groups and places its children.
class NodeDummy : public Node {
  public:
    static NodeDummyPtr create();
    static NodeDummyPtr cast(const NodePtr& node) { return node.cast<NodeDummy>(); }

    NodeDummy() : Node(NODE_DUMMY) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
