#pragma once

#include <string>

#include "bridge.h"
#include "engine/object_mesh_static.h"
#include "scene_assets.h"

class EntityScene;
class Game;

// The debris and smoke placed once where the nexus that the end-of-match message names stood.
// Main thread only.
class NexusDestruction {
  public:
    // Everything must outlive the effect.
    NexusDestruction(Game& game, bridge& map, SceneAssets& assets, const EntityScene& entities);

    // The destroyed nexus's name from the end-of-match message; empty when none was destroyed.
    void setEndEntityName(std::string name) { endEntityName = std::move(name); }
    // Places the effect for the last named entity, at most once per name given.
    void updateNexusDestroy();
    // Deletes the effect (the match is cleared).
    void clear();

    const engine::ObjectMeshStaticPtr& getEffect() const { return nexusDestroyEffect; }

  private:
    Game& game;
    bridge& map;
    SceneAssets& assets;
    const EntityScene& entities;
    engine::MaterialPtr invisibleMaterial;
    std::string endEntityName;
    engine::ObjectMeshStaticPtr nexusDestroyEffect;
};
