#pragma once

#include "engine/player.h"

namespace engine {

class PlayerActor;
using PlayerActorPtr = Ptr<PlayerActor>;

// A player that stands for a body in the scene; the client uses one as the sound listener.
class PlayerActor : public Player {
  public:
    static PlayerActorPtr create();
    static PlayerActorPtr cast(const NodePtr& node) { return node.cast<PlayerActor>(); }

    PlayerActor() : Player(PLAYER_ACTOR) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
