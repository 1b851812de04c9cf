#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

class NodeReference;
using NodeReferencePtr = Ptr<NodeReference>;

// A node that holds an instance of a node file's tree. The instance hangs under the reference
// (it moves, hides and is deleted with it) without being one of its children; a clone of the
// reference gets its own deep copy.
class NodeReference : public Node {
  public:
    // A missing or broken file gives a reference without content and one warning line.
    static NodeReferencePtr create(const char* path);
    static NodeReferencePtr cast(const NodePtr& node) { return node.cast<NodeReference>(); }

    const std::string& getNodePath() const { return path_; }
    // The root of the loaded tree; empty when the file could not be loaded.
    const NodePtr& getReference() const { return reference_; }

    NodeReference() : Node(NODE_REFERENCE) {}

  protected:
    NodePtr cloneNode() const override;
    Node* getOwnedContent() const override;

  private:
    void setReference(NodePtr content);

    std::string path_;
    NodePtr reference_;
};

}  // namespace engine
