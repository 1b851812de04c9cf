/*
 * Connects the engine's loop to the game: init prepares the clock, gravity and an uncontrolled
 * spectator before building the View on them, and update passes each frame's milliseconds to that
 * View.
 */
#include "app_world_logic.h"

#include "console_output.h"
#include "engine/game.h"
#include "engine/physics.h"
#include "engine/player_spectator.h"
#include "view.h"

AppWorldLogic::AppWorldLogic(const Settings& settings, Now now) : settings(settings), now(std::move(now)) {}

// Defined here because the header only forward-declares View, and unique_ptr needs the complete
// type to delete it.
AppWorldLogic::~AppWorldLogic() = default;

int AppWorldLogic::init() {
    clock.start(now());
    engine::Physics::setGravity({0.0f, 0.0f, 0.0f});
    const engine::PlayerSpectatorPtr spectator = engine::PlayerSpectator::create();
    spectator->setControlled(false);
    engine::Game::setPlayer(spectator);
    std::string error;
    view = View::create(spectator, false, settings, error);
    if (!view) {
        ConsoleOutput::write("The game cannot start: " + error + "\n");
        return 0;
    }
    return 1;
}

int AppWorldLogic::update() {
    const int ms = clock.nextFrame(now());
    if (view) {
        view->update(ms);
        view->updateInterface(ms);
    }
    return 1;
}

void AppWorldLogic::deleteView() {
    view.reset();
}
