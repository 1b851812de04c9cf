#pragma once

#include <SDL2/SDL.h>

#include "engine/key_codes.h"

namespace engine::sdl {

// SDL's physical key positions as engine key codes; KEY_UNKNOWN for keys the engine lacks.
KeyCodes::KEY engineKey(SDL_Scancode scancode);

// The other way round, for events made in tests; SDL_SCANCODE_UNKNOWN for unmapped keys.
SDL_Scancode sdlScancode(int key);

// SDL mouse button numbers (1 left, 2 middle, 3 right, 4 and 5 extra) as engine buttons.
KeyCodes::MOUSE_BUTTON engineMouseButton(Uint8 sdlButton);
// The other way round; 0 for an unknown button.
Uint8 sdlMouseButton(int button);

// The SDL controller button behind an engine gamepad button.
SDL_GameControllerButton controllerButton(KeyCodes::GAMEPAD_BUTTON button);

}  // namespace engine::sdl
