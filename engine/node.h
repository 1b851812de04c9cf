#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bound_box.h"
#include "engine/engine_object.h"
#include "engine/mat4.h"
#include "engine/ptr.h"
#include "engine/quat.h"
#include "engine/vec3.h"

namespace engine {

class BoundsIndex;
class Node;
using NodePtr = Ptr<Node>;

// A scene node: name, enable flag, a local transform under an optional parent, and children.
// The world owns every node until it is deleted; deleteLater() takes the whole subtree at the
// end of the frame, after which handles report isDeleted() and calls through them do nothing.
class Node : public EngineObject, public std::enable_shared_from_this<Node> {
  public:
    enum TYPE {
        NODE_DUMMY = 0,
        NODE_REFERENCE,
        OBJECT_MESH_STATIC,
        OBJECT_MESH_DYNAMIC,
        OBJECT_MESH_SKINNED,
        OBJECT_WATER_MESH,
        OBJECT_VOLUME_BOX,
        OBJECT_TEXT,
        OBJECT_PARTICLES,
        SOUND_SOURCE,
        PLAYER_SPECTATOR,
        PLAYER_ACTOR,
        NUM_TYPES,
    };

    ~Node() override;

    TYPE getType() const { return type_; }
    // The type's name as node files spell it ("dummy", "mesh_static", ...); nullptr when unknown.
    static const char* getTypeName(int type);
    static int findTypeByName(const std::string& name);
    bool isObject() const { return type_ >= OBJECT_MESH_STATIC && type_ <= OBJECT_PARTICLES; }
    bool isPlayer() const { return type_ == PLAYER_SPECTATOR || type_ == PLAYER_ACTOR; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Enabled itself and every parent: what rendering and intersection honour.
    bool isEnabledInHierarchy() const;
    // Grows each time the node's own enable flag changes; a node compares its parents' sums
    // to notice that its hierarchy was switched off and on again between two looks.
    uint64_t getEnableChanges() const { return enableChanges_; }

    // Local transform, in the parent's space.
    void setPosition(const vec3& position);
    const vec3& getPosition() const { return position_; }
    // Keeps the scale.
    void setRotation(const quat& rotation);
    const quat& getRotation() const { return rotation_; }
    void setScale(const vec3& scale);
    const vec3& getScale() const { return scale_; }
    void setTransform(const mat4& local);
    mat4 getTransform() const;

    // World transform = parent's world transform x local transform.
    void setWorldPosition(const vec3& position);
    vec3 getWorldPosition() const;
    // Keeps the world position and scale.
    void setWorldRotation(const quat& rotation);
    quat getWorldRotation() const;
    // Keeps the world position and rotation.
    void setWorldScale(const vec3& scale);
    vec3 getWorldScale() const;
    void setWorldTransform(const mat4& world);
    const mat4& getWorldTransform() const;
    mat4 getIWorldTransform() const;

    // Keeps the local transform. A null parent makes the node a root; a parent that is the
    // node itself, one of its descendants or deleted is refused with a warning.
    void setParent(const NodePtr& parent);
    // Keeps the world transform.
    void setWorldParent(const NodePtr& parent);
    NodePtr getParent() const;
    // The parent without a handle, for walks that must stay cheap; null for a root.
    const Node* parentNode() const { return parent_; }
    // Grows whenever the local transform or the parent changes (SceneChanges' move stamp).
    uint64_t getLocalStamp() const { return localStamp_; }
    // Grows with every node made: an order of nodes that does not depend on how the world
    // stores them, so what is drawn in the order it was gathered comes out the same however
    // it was gathered.
    uint64_t getSerial() const { return serial_; }
    int getNumChildren() const { return static_cast<int>(children_.size()); }
    // Out of range: an empty handle.
    NodePtr getChild(int index) const;
    int findChild(const std::string& name) const;

    // A deep copy of the node and its subtree, as a new root that is not yet deleted.
    NodePtr clone() const;

    // Takes the node and its subtree out of the world at the end of this frame.
    void deleteLater();

    // Each child, then the owned content; cheap, so the visitor must not change the children.
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        for (const NodePtr& child : children_) {
            visit(*child);
        }
        if (Node* owned = getOwnedContent()) {
            visit(*owned);
        }
    }

    // Every node of the subtree, this one first, depth first; includes content that a node
    // owns without listing it as a child (a reference's loaded tree).
    void forEachInSubtree(const std::function<void(Node&)>& visit);

  protected:
    explicit Node(TYPE type);

    // Registers a freshly made node with the world and hands out its first handle.
    template <class T>
    static Ptr<T> adopt(std::shared_ptr<T> node) {
        adoptNode(node);
        return Ptr<T>(std::move(node));
    }

    // A copy of this node's own state without children; subclasses copy their fields.
    virtual NodePtr cloneNode() const = 0;
    // Content beside the children that moves, hides and is deleted with this node (a
    // reference's loaded tree); null for most nodes.
    virtual Node* getOwnedContent() const { return nullptr; }
    // Copies name, enable flag and local transform into a fresh node.
    void copyNodeStateTo(Node& copy) const;
    // Makes `child` part of this node without listing it among the children.
    void ownHidden(Node& child);
    // The node's own enable flag has just changed.
    virtual void enabledChanged() {}

  private:
    friend class World;
    friend class NodeBounds;
    friend class BoundsIndex;
    friend class RayCast;
    friend class SceneChanges;
    static void adoptNode(const std::shared_ptr<Node>& node);

    void attachTo(Node* parent, bool listed);
    void detach();
    // The local transform or the parent changed; the world transform is rebuilt when read.
    void invalidateWorld();
    bool isAncestorOf(const Node& node) const;
    void markSubtreeDeleted();

    TYPE type_;
    uint64_t serial_;
    std::string name_;
    bool enabled_ = true;
    uint64_t enableChanges_ = 0;
    vec3 position_;
    quat rotation_;
    vec3 scale_{1.0f};
    Node* parent_ = nullptr;
    bool listedInParent_ = false;
    std::vector<NodePtr> children_;
    // The world transform is cached with a stamp unique across all nodes; it is stale when the
    // local transform changed or the parent's stamp is not the one it was built from. Moving a
    // parent therefore costs nothing until its descendants are read.
    mutable mat4 world_;
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t parentStampSeen_ = 0;
    mutable bool localChanged_ = true;
    uint64_t localStamp_ = 0;
    // SceneChanges' count of looks that follows the node's last structure change, and its
    // last listed move as a root.
    uint64_t structureNotedBefore_ = 0;
    uint64_t rootMoveNotedBefore_ = 0;
    bool deletePending_ = false;
    size_t worldIndex_ = 0;
    // Ray queries' cache (NodeBounds): the subtree's box in this node's frame, an index of the
    // children when there are many, and the index that lists this node as changed.
    BoundBox subtreeBox_;
    bool boundsValid_ = false;
    uint64_t boundsNotedIn_ = 0;
    std::unique_ptr<BoundsIndex> childIndex_;
};

}  // namespace engine
