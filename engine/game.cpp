/*
 * Keeps the current player and listener handles in one function-local static. Setters store them
 * on the main thread, and getters turn a handle that is no longer valid into an empty one.
 */
#include "engine/game.h"

#include "engine/main_thread.h"

namespace engine {
namespace {

struct Current {
    PlayerPtr player;
    PlayerPtr listener;
};

Current& current() {
    static Current instance;
    return instance;
}

PlayerPtr live(const PlayerPtr& player) {
    return player.isValid() ? player : PlayerPtr();
}

}  // namespace

void Game::setPlayer(const PlayerPtr& player) {
    ENGINE_ASSERT_MAIN_THREAD();
    current().player = player;
}

PlayerPtr Game::getPlayer() {
    return live(current().player);
}

void Game::setPlayerListener(const PlayerPtr& listener) {
    ENGINE_ASSERT_MAIN_THREAD();
    current().listener = listener;
}

PlayerPtr Game::getPlayerListener() {
    PlayerPtr listener = live(current().listener);
    // The fallback goes through getPlayer(), so the result is still empty when no live player is
    // set.
    return listener ? listener : getPlayer();
}

}  // namespace engine
