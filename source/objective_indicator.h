#pragma once

#include "bridge.h"
#include "engine/node_reference.h"

class EntityScene;
class Game;

// The ring and the arrow that mark the nearest living tower (or, once the towers' cores are
// gone, the nexus) that the local player's team should attack, or defend when the server asks.
// Shown and hidden on every running frame. Main thread only.
class ObjectiveIndicator {
  public:
    // Within this flat distance of the target the arrow is hidden; the ring stays.
    static constexpr float kArrowHideDistance = 2.25f;

    // Everything must outlive the indicator; it moves and shows the two given nodes.
    ObjectiveIndicator(Game& game, bridge& map, const EntityScene& entities, engine::NodeReferencePtr ring,
                       engine::NodeReferencePtr arrow);

    // The server's flag: the own team's objectives are marked instead of the enemy's.
    void setOwnTeamTargets(bool ownTeam) { ownTeamTargets = ownTeam; }
    bool isOwnTeamTargets() const { return ownTeamTargets; }
    void updateTargetIndicator();
    // Both off, and the own team's objectives no longer asked for (the match is cleared).
    void clear();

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
