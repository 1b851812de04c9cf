/*
 * Implements the scene tree: local placement, world transforms worked out on demand, parenting,
 * cloning and deletion. Setters store local values and mark the node through invalidateWorld();
 * the matrix is rebuilt when getWorldTransform() is next asked for it. Moves and structure changes
 * are also reported to SceneChanges and NodeBounds. A parent holds its listed children through
 * owning handles, while the link back is a plain pointer that must be cleared when the two part.
 * Deletion is queued with World first, and markSubtreeDeleted() takes the tree apart.
 */
#include "engine/node.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/main_thread.h"
#include "engine/node_bounds.h"
#include "engine/scene_changes.h"
#include "engine/world.h"

namespace engine {
namespace {

// The order must match Node::TYPE, because the type number is the index. A name left off the end
// would compile but leave a null pointer, which findTypeByName() would then compare as a string.
constexpr std::array<const char*, Node::NUM_TYPES> kTypeNames = {
    "dummy",      "reference", "mesh_static", "mesh_dynamic", "mesh_skinned",     "water_mesh",
    "volume_box", "text",      "particles",   "sound_source", "player_spectator", "player_actor",
};

}  // namespace

// Serial numbers start at 1 and grow with each node made; the plain static counter relies on the
// main thread assertion.
Node::Node(TYPE type) : type_(type) {
    ENGINE_ASSERT_MAIN_THREAD();
    static uint64_t made = 0;
    serial_ = ++made;
}

Node::~Node() = default;

const char* Node::getTypeName(int type) {
    return type >= 0 && type < NUM_TYPES ? kTypeNames[static_cast<size_t>(type)] : nullptr;
}

int Node::findTypeByName(const std::string& name) {
    const auto found = std::find(kTypeNames.begin(), kTypeNames.end(), name);
    return found != kTypeNames.end() ? static_cast<int>(found - kTypeNames.begin()) : -1;
}

void Node::adoptNode(const std::shared_ptr<Node>& node) {
    World::add(node);
}

void Node::setName(const std::string& name) {
    if (!isDeleted()) {
        name_ = name;
    }
}

// Setting the same value again does nothing, so the counter and the notices mark real changes.
// enabledChanged() runs after the new value is stored.
void Node::setEnabled(bool enabled) {
    if (!isDeleted() && enabled_ != enabled) {
        enabled_ = enabled;
        ++enableChanges_;
        enabledChanged();
        SceneChanges::noteStructure(*this);
    }
}

// Descendants are not visited here: they notice the move through their parent's stamp in
// getWorldTransform().
void Node::invalidateWorld() {
    localChanged_ = true;
    localStamp_ = SceneChanges::noteMove(*this);
    NodeBounds::noteChanged(*this, false);
}

bool Node::isEnabledInHierarchy() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->enabled_) {
            return false;
        }
    }
    return !isDeleted();
}

void Node::setPosition(const vec3& position) {
    if (!isDeleted()) {
        position_ = position;
        invalidateWorld();
    }
}

void Node::setRotation(const quat& rotation) {
    if (!isDeleted()) {
        rotation_ = rotation.normalize();
        invalidateWorld();
    }
}

void Node::setScale(const vec3& scale) {
    if (!isDeleted()) {
        scale_ = scale;
        invalidateWorld();
    }
}

// The matrix is split into position, rotation and scale, so shear cannot be kept and
// getTransform() may differ from what was passed in.
void Node::setTransform(const mat4& local) {
    if (isDeleted()) {
        return;
    }
    position_ = local.getTranslation();
    rotation_ = local.getRotation();
    scale_ = local.getScale();
    invalidateWorld();
}

mat4 Node::getTransform() const {
    return mat4::compose(position_, rotation_, scale_);
}

void Node::setWorldPosition(const vec3& position) {
    if (isDeleted()) {
        return;
    }
    // Only the position changes; local rotation and scale stay. Under an unrotated, unscaled
    // parent at x = 10, a world x of 12 is stored as 2.
    position_ =
        parent_ != nullptr ? parent_->getWorldTransform().inverseAffine().transformPoint(position) : position;
    invalidateWorld();
}

vec3 Node::getWorldPosition() const {
    return getWorldTransform().getTranslation();
}

void Node::setWorldRotation(const quat& rotation) {
    setWorldTransform(mat4::compose(getWorldPosition(), rotation.normalize(), getWorldScale()));
}

quat Node::getWorldRotation() const {
    return getWorldTransform().getRotation();
}

void Node::setWorldScale(const vec3& scale) {
    setWorldTransform(mat4::compose(getWorldPosition(), getWorldRotation(), scale));
}

vec3 Node::getWorldScale() const {
    return getWorldTransform().getScale();
}

// Solves parent * local = world for local. A parent that cannot be inverted, for instance with a
// scale of zero, yields the identity from inverseAffine(), so the world matrix is then stored as
// the local one.
void Node::setWorldTransform(const mat4& world) {
    setTransform(parent_ != nullptr ? parent_->getWorldTransform().inverseAffine() * world : world);
}

const mat4& Node::getWorldTransform() const {
    // One counter serves all nodes, so two rebuilds never share a stamp and a new parent is told
    // from the old one by its stamp alone. Stamps start at 1, which leaves 0 free to mean
    // "computed without a parent".
    static uint64_t lastStamp = 0;
    if (parent_ != nullptr) {
        // The parent must be brought up to date before its stamp is read. If the parent was
        // stamped 5 and has since moved, this call stamps it 6, say; the child still remembers 5,
        // rebuilds and takes 7, and its own children notice in the same way.
        const mat4& parentWorld = parent_->getWorldTransform();
        if (localChanged_ || parentStampSeen_ != parent_->worldStamp_) {
            world_ = parentWorld * getTransform();
            parentStampSeen_ = parent_->worldStamp_;
            localChanged_ = false;
            worldStamp_ = ++lastStamp;
        }
    } else if (localChanged_ || parentStampSeen_ != 0) {
        world_ = getTransform();
        parentStampSeen_ = 0;
        localChanged_ = false;
        worldStamp_ = ++lastStamp;
    }
    return world_;
}

mat4 Node::getIWorldTransform() const {
    return getWorldTransform().inverseAffine();
}

// A node counts as its own ancestor, which is what lets setParent() refuse both loops and a node
// as its own parent.
bool Node::isAncestorOf(const Node& node) const {
    for (const Node* at = &node; at != nullptr; at = at->parent_) {
        if (at == this) {
            return true;
        }
    }
    return false;
}

void Node::setParent(const NodePtr& parent) {
    if (isDeleted() || parent.get() == parent_) {
        return;
    }
    if (parent && (parent->isDeleted() || isAncestorOf(*parent))) {
        std::printf("Node: \"%s\" cannot be parented to \"%s\"\n", name_.c_str(), parent->name_.c_str());
        return;
    }
    // The old link is cut after all the checks, so a refused call leaves the node where it was.
    // The local transform is kept, so the node usually moves in the world; setWorldParent() avoids
    // that.
    detach();
    if (parent) {
        attachTo(parent.get(), true);
    }
    invalidateWorld();
}

void Node::setWorldParent(const NodePtr& parent) {
    if (isDeleted()) {
        return;
    }
    // This has to be a copy: getWorldTransform() returns a reference to world_, which is
    // recomputed once the parent changes.
    const mat4 world = getWorldTransform();
    const Node* before = parent_;
    setParent(parent);
    // When setParent() refused or had nothing to do, the local values are left alone and pick up
    // no rounding.
    if (parent_ != before) {
        setWorldTransform(world);
    }
}

// Expects a node without a parent, as it does not remove an old link. An unlisted node follows the
// parent's transform and enabled state but does not appear among its children.
void Node::attachTo(Node* parent, bool listed) {
    // The subtree joins the parent's tree.
    SceneChanges::noteStructure(*this);
    parent_ = parent;
    listedInParent_ = listed;
    if (listed) {
        parent->children_.push_back(NodePtr(shared_from_this()));
    }
    NodeBounds::noteChanged(*this, false);
}

void Node::detach() {
    if (parent_ != nullptr) {
        // The subtree leaves the old tree and becomes a tree of its own.
        SceneChanges::noteStructure(*this);
        NodeBounds::noteChanged(*this, false);
    }
    if (parent_ != nullptr && listedInParent_) {
        auto& siblings = parent_->children_;
        std::erase_if(siblings, [this](const NodePtr& child) { return child.get() == this; });
    }
    parent_ = nullptr;
    listedInParent_ = false;
}

void Node::ownHidden(Node& child) {
    child.detach();
    child.attachTo(this, false);
    child.invalidateWorld();
}

NodePtr Node::getParent() const {
    return parent_ != nullptr ? NodePtr(parent_->shared_from_this()) : NodePtr();
}

NodePtr Node::getChild(int index) const {
    return index >= 0 && index < getNumChildren() ? children_[static_cast<size_t>(index)] : NodePtr();
}

int Node::findChild(const std::string& name) const {
    for (int i = 0; i < getNumChildren(); ++i) {
        if (children_[static_cast<size_t>(i)]->name_ == name) {
            return i;
        }
    }
    return -1;
}

// Parent, children and pending deletion are left out; clone() rebuilds the listed children itself.
void Node::copyNodeStateTo(Node& copy) const {
    copy.name_ = name_;
    copy.enabled_ = enabled_;
    copy.position_ = position_;
    copy.rotation_ = rotation_;
    copy.scale_ = scale_;
}

NodePtr Node::clone() const {
    if (isDeleted()) {
        return {};
    }
    NodePtr copy = cloneNode();
    // Hidden nodes are not in children_, so this loop does not copy them.
    for (const NodePtr& child : children_) {
        NodePtr childCopy = child->clone();
        childCopy->attachTo(copy.get(), true);
    }
    return copy;
}

// The pending flag keeps a node from being queued twice when this is called again before the
// deletion is carried out.
void Node::deleteLater() {
    if (!isDeleted() && !deletePending_) {
        deletePending_ = true;
        World::queueDeletion(*this);
    }
}

void Node::forEachInSubtree(const std::function<void(Node&)>& visit) {
    visit(*this);
    // A copy: the visitor may re-parent or delete.
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children) {
        child->forEachInSubtree(visit);
    }
    if (Node* owned = getOwnedContent()) {
        owned->forEachInSubtree(visit);
    }
}

void Node::markSubtreeDeleted() {
    if (isDeleted()) {
        return;
    }
    // Keep the subtree alive while it is taken apart; stale handles may hold any part of it.
    const std::shared_ptr<Node> self = shared_from_this();
    detach();
    std::vector<Node*> subtree;
    forEachInSubtree([&subtree](Node& node) { subtree.push_back(&node); });
    // Clearing children_ below may drop the last handle to a node whose raw pointer is still
    // waiting in `subtree`, so each one is held until the function ends.
    std::vector<std::shared_ptr<Node>> keep;
    keep.reserve(subtree.size());
    for (Node* node : subtree) {
        keep.push_back(node->shared_from_this());
    }
    // All nodes are marked deleted before any link inside the subtree is cut, so setters called in
    // between already ignore them. The second loop then leaves each node alone, and a stale handle
    // to one does not keep the others alive through children_.
    for (Node* node : subtree) {
        node->markDeleted();
        World::remove(*node);
    }
    for (Node* node : subtree) {
        node->childIndex_.reset();
        node->children_.clear();
        node->parent_ = nullptr;
        node->listedInParent_ = false;
    }
}

}  // namespace engine
