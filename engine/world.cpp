/*
 * Holds the scene as one function-local static: an owning list of nodes, a queue of weak
 * references to nodes awaiting deletion, and the path last asked for. Each listed node stores its
 * own index, which add() and remove() keep in step with the list. Deletion is deferred:
 * queueDeletion() only records a node, and updateDeletions() later marks its subtree deleted.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/main_thread.h"
#include "engine/node_bounds.h"
#include "engine/node_file.h"
#include "engine/object.h"
#include "engine/ray_cast.h"
#include "engine/scene_changes.h"

namespace engine {
namespace {

struct Scene {
    std::vector<std::shared_ptr<Node>> nodes;
    std::vector<std::weak_ptr<Node>> pendingDeletions;
    std::string path;
};

Scene& scene() {
    static Scene instance;
    return instance;
}

}  // namespace

void World::add(const std::shared_ptr<Node>& node) {
    SceneChanges::noteStructure(*node);
    NodeBounds::noteChanged(*node, true);
    auto& nodes = scene().nodes;
    node->worldIndex_ = nodes.size();
    nodes.push_back(node);
}

void World::remove(Node& node) {
    auto& nodes = scene().nodes;
    const size_t index = node.worldIndex_;
    // For a node no longer listed, the stored index is past the end or names another node's slot,
    // so the call does nothing.
    if (index >= nodes.size() || nodes[index].get() != &node) {
        return;
    }
    SceneChanges::noteStructure(node);
    if (node.parent_ == nullptr) {
        // Counts towards rebuilding the root index, which still holds the node.
        NodeBounds::noteChanged(node, false);
    }
    // Swap-remove: node order carries no meaning, and this keeps removal constant-time.
    if (index + 1 != nodes.size()) {
        // Removing index 1 of 4 moves the node at 3 into slot 1 and sets its worldIndex_ to 1. The
        // assignment drops the scene's reference to the removed node, possibly the last, so `node`
        // isn't used from here on.
        nodes[index] = std::move(nodes.back());
        nodes[index]->worldIndex_ = index;
    }
    nodes.pop_back();
}

void World::queueDeletion(Node& node) {
    scene().pendingDeletions.push_back(node.weak_from_this());
}

bool World::loadWorld(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    clear();
    // Stored before loading, so getPath() names this file even when loading fails.
    scene().path = path;
    return NodeFile::loadWorld(path);
}

const std::string& World::getPath() {
    return scene().path;
}

void World::clear() {
    Scene& s = scene();
    s.pendingDeletions.clear();
    // Roots take their subtrees; what is left after them had no parent in the world.
    while (!s.nodes.empty()) {
        // This copy keeps the node alive while the list lets go of it; the loop relies on
        // markSubtreeDeleted() taking nodes off the list.
        std::shared_ptr<Node> node = s.nodes.back();
        Node* root = node.get();
        while (root->parent_ != nullptr) {
            root = root->parent_;
        }
        root->markSubtreeDeleted();
    }
    NodeBounds::clearRoots();
}

NodePtr World::getNodeByName(const std::string& name) {
    for (const auto& node : scene().nodes) {
        if (node->getName() == name) {
            return NodePtr(node);
        }
    }
    return {};
}

void World::getNodesByName(const std::string& name, std::vector<NodePtr>& nodes) {
    nodes.clear();
    for (const auto& node : scene().nodes) {
        if (node->getName() == name) {
            nodes.emplace_back(node);
        }
    }
}

int World::getNumNodes() {
    return static_cast<int>(scene().nodes.size());
}

const std::vector<std::shared_ptr<Node>>& World::getNodes() {
    return scene().nodes;
}

void World::deleteNode(const NodePtr& node) {
    if (node) {
        node->deleteLater();
    }
}

void World::updateDeletions() {
    ENGINE_ASSERT_MAIN_THREAD();
    // Taken out first, so a deletion queued while these run waits for the next call instead of
    // growing the list being walked.
    auto pending = std::move(scene().pendingDeletions);
    scene().pendingDeletions.clear();
    for (const auto& weak : pending) {
        if (auto node = weak.lock()) {
            node->markSubtreeDeleted();
        }
    }
}

int World::getNumPendingDeletions() {
    return static_cast<int>(scene().pendingDeletions.size());
}

ObjectPtr World::getIntersection(const vec3& p0, const vec3& p1, int mask,
                                 const WorldIntersectionPtr& intersection) {
    ENGINE_ASSERT_MAIN_THREAD();
    RayCast ray(p0, p1, mask);
    ray.run();
    if (ray.nearest() == nullptr) {
        return {};
    }
    // A miss returns before this, so a reused `intersection` still holds its previous hit.
    if (intersection) {
        intersection->set(ray.point(), ray.normal(), ray.surface());
    }
    return ObjectPtr(
        std::static_pointer_cast<Object>(std::const_pointer_cast<Node>(ray.nearest()->shared_from_this())));
}

}  // namespace engine
