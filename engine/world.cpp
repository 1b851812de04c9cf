#include "engine/world.h"

#include <algorithm>
#include <limits>

#include "engine/main_thread.h"
#include "engine/node_file.h"
#include "engine/object.h"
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
    SceneChanges::noteStructureOfRoot(*node);
    auto& nodes = scene().nodes;
    node->worldIndex_ = nodes.size();
    nodes.push_back(node);
}

void World::remove(Node& node) {
    auto& nodes = scene().nodes;
    const size_t index = node.worldIndex_;
    if (index >= nodes.size() || nodes[index].get() != &node) {
        return;
    }
    SceneChanges::noteStructureOfRoot(node);
    // Swap-remove: node order carries no meaning, and this keeps removal constant-time.
    if (index + 1 != nodes.size()) {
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
        std::shared_ptr<Node> node = s.nodes.back();
        Node* root = node.get();
        while (root->parent_ != nullptr) {
            root = root->parent_;
        }
        root->markSubtreeDeleted();
    }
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
    ObjectPtr nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    vec3 nearestPoint;
    vec3 nearestNormal;
    int nearestSurface = -1;
    for (const auto& node : scene().nodes) {
        if (!node->isObject() || !node->isEnabledInHierarchy()) {
            continue;
        }
        const auto& object = static_cast<const Object&>(*node);
        for (int surface = 0; surface < object.getNumSurfaces(); ++surface) {
            if (!object.getIntersection(surface) || (object.getIntersectionMask(surface) & mask) == 0) {
                continue;
            }
            vec3 point;
            vec3 normal;
            float distance = 0.0f;
            if (object.getSurfaceIntersection(p0, p1, surface, point, normal, distance) &&
                distance < nearestDistance) {
                nearestDistance = distance;
                nearest = ObjectPtr(std::static_pointer_cast<Object>(node));
                nearestPoint = point;
                nearestNormal = normal;
                nearestSurface = surface;
            }
        }
    }
    if (nearest && intersection) {
        intersection->set(nearestPoint, nearestNormal, nearestSurface);
    }
    return nearest;
}

}  // namespace engine
