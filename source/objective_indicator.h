#pragma once

#include "bridge.h"
#include "engine/node_reference.h"
#include "scene_assets.h"

class EntityScene;
class Game;

// The ring and the arrow that mark the nearest living tower (or, once the towers' cores are
// gone, the nexus) that the local player's team should attack, or defend when the server asks.
// Shown and hidden on every running frame. Main thread only.
class ObjectiveIndicator {
  public:
    // Within this flat distance of the target the arrow is hidden; the ring stays.
    static constexpr float kArrowHideDistance = 2.25f;

    // Everything must outlive the indicator; the engine must be running.
    ObjectiveIndicator(Game& game, bridge& map, SceneAssets& assets, const EntityScene& entities);

    // The server's flag: the own team's objectives are marked instead of the enemy's.
    void setOwnTeamTargets(bool ownTeam) { ownTeamTargets = ownTeam; }
    bool isOwnTeamTargets() const { return ownTeamTargets; }
    void updateTargetIndicator();
    // Both off (the match is cleared).
    void hide();

    const engine::NodeReferencePtr& getRing() const { return turretIndicator; }
    const engine::NodeReferencePtr& getArrow() const { return turretArrowIndicator; }

  private:
    Game& game;
    bridge& map;
    const EntityScene& entities;
    engine::NodeReferencePtr turretIndicator;
    engine::NodeReferencePtr turretArrowIndicator;
    bool ownTeamTargets = false;
};
