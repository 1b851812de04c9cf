#pragma once

#include <string>
#include <unordered_map>

#include "engine/material.h"
#include "engine/node_reference.h"

// The scene's node files and materials, each loaded once. Visible nodes are clones of a cached,
// disabled original, so thousands of them share one loaded file.
class SceneAssets {
  public:
    // With `clone`, an enabled copy of the file's node (empty if the copy is not a reference);
    // without, the cached disabled original itself.
    engine::NodeReferencePtr getNode(const std::string& file, bool clone);
    // A material of the data folder by file name. A failed lookup is kept too, so a missing
    // material is looked for only once.
    engine::MaterialPtr getMaterial(const std::string& name);

  private:
    std::unordered_map<std::string, engine::NodeReferencePtr> nodeCache_;
    std::unordered_map<std::string, engine::MaterialPtr> materialCache_;
};
