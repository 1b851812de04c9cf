/*
 * Loads a node file's tree and hangs it under the reference as hidden content; references inside
 * that file come back through create() while it is being loaded.
 */
#include "engine/node_reference.h"

#include "engine/node_file.h"

namespace engine {

NodeReferencePtr NodeReference::create(const char* path) {
    auto reference = adopt(std::make_shared<NodeReference>());
    reference->path_ = path != nullptr ? path : "";
    reference->setReference(NodeFile::load(reference->path_));
    return reference;
}

void NodeReference::setReference(NodePtr content) {
    reference_ = std::move(content);
    if (reference_) {
        ownHidden(*reference_);
    }
}

NodePtr NodeReference::cloneNode() const {
    auto copy = adopt(std::make_shared<NodeReference>());
    copyNodeStateTo(*copy);
    copy->path_ = path_;
    copy->setReference(reference_ ? reference_->clone() : NodePtr());
    return copy;
}

// The loaded tree can be deleted through its own handle while reference_ stays set, so both are
// checked.
Node* NodeReference::getOwnedContent() const {
    return reference_ && !reference_->isDeleted() ? reference_.get() : nullptr;
}

}  // namespace engine
