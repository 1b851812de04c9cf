#pragma once

#include "engine/player.h"

namespace engine {

class PlayerSpectator;
using PlayerSpectatorPtr = Ptr<PlayerSpectator>;

// A free camera placed by its owner.
class PlayerSpectator : public Player {
  public:
    static PlayerSpectatorPtr create();
    static PlayerSpectatorPtr cast(const NodePtr& node) { return node.cast<PlayerSpectator>(); }

    // Turns the camera to look along `direction` with world +z up; a zero direction is ignored.
    void setViewDirection(const vec3& direction);
    vec3 getViewDirection() const;

    PlayerSpectator() : Player(PLAYER_SPECTATOR) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
