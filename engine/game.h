#pragma once

#include "engine/player.h"

namespace engine {

// The engine's current player (the camera the scene is drawn from) and sound listener.
class Game {
  public:
    static void setPlayer(const PlayerPtr& player);
    // Empty while none is set or after it was deleted.
    static PlayerPtr getPlayer();
    static void setPlayerListener(const PlayerPtr& listener);
    // The listener set last while it lives, else the current player.
    static PlayerPtr getPlayerListener();
};

}  // namespace engine
