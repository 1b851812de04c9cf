/*
 * Makes actors and clones them by copying the player state into a fresh one.
 */
#include "engine/player_actor.h"

namespace engine {

PlayerActorPtr PlayerActor::create() {
    return adopt(std::make_shared<PlayerActor>());
}

NodePtr PlayerActor::cloneNode() const {
    auto copy = create();
    copyPlayerStateTo(*copy);
    return copy;
}

}  // namespace engine
