/*
 * Serves nodes and materials from two maps keyed by the requested name. The first getNode() call
 * for a file stores the disabled original even when a clone is wanted, so later calls of either
 * sort start from it.
 */
#include "scene_assets.h"

#include "engine/materials.h"

engine::NodeReferencePtr SceneAssets::getNode(const std::string& file, bool clone) {
    auto cached = nodeCache_.find(file);
    if (cached == nodeCache_.end()) {
        engine::NodeReferencePtr loaded = engine::NodeReference::create(file.c_str());
        loaded->setEnabled(false);
        cached = nodeCache_.emplace(file, loaded).first;
    }
    if (!clone) {
        return cached->second;
    }
    engine::NodeReferencePtr copy = engine::NodeReference::cast(cached->second->clone());
    // The cast can come back empty, so it is tested before the copy is enabled.
    if (copy) {
        copy->setEnabled(true);
    }
    return copy;
}

engine::MaterialPtr SceneAssets::getMaterial(const std::string& name) {
    if (auto cached = materialCache_.find(name); cached != materialCache_.end()) {
        return cached->second;
    }
    engine::MaterialPtr material = engine::Materials::findMaterialByPath("./../data/" + name);
    materialCache_.emplace(name, material);
    return material;
}
