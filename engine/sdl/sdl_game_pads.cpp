/*
 * Keeps at most one SDL controller open and reports it to the input feed. Buttons arrive as events
 * through handle(), while sticks and triggers are sampled by pollAxes(). The open handle and its
 * instance id change together, and the id filters out events of other controllers.
 */
#include "engine/sdl/sdl_game_pads.h"

#include "engine/input_feed.h"
#include "engine/sdl/sdl_key_map.h"

namespace engine::sdl {

namespace {

// Half deflection, 16384, gives about 0.5. The sign stays SDL's, so a stick pulled down is
// positive; triggers run from 0 to 1.
float stick(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    // SDL's range is [-32768, 32767]; the feed clamps the one step past -1.
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
}

}  // namespace

SdlGamePads::~SdlGamePads() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
}

// Does nothing while a controller is open, so a second one plugged in doesn't take over the slot.
void SdlGamePads::openFirstAttached() {
    if (controller_ != nullptr) {
        return;
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) != SDL_TRUE) {
            continue;
        }
        controller_ = SDL_GameControllerOpen(index);
        if (controller_ != nullptr) {
            // Events name a controller by this instance id, not by the device index used to open
            // it, which shifts as devices come and go.
            instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
            InputFeed::gamePadConnected(kSlot, true);
            return;
        }
    }
}

void SdlGamePads::close() {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instance_ = -1;
    InputFeed::gamePadConnected(kSlot, false);
}

void SdlGamePads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here the event's number is a device index, not an instance id, so it is ignored and
            // the devices are scanned afresh.
            openFirstAttached();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ != nullptr && event.cdevice.which == instance_) {
                // Closing first empties the handle, without which openFirstAttached() would return
                // at once.
                close();
                openFirstAttached();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (controller_ == nullptr || event.cbutton.which != instance_) {
                break;
            }
            // Searches the engine's buttons for the one behind SDL's number; an SDL button with no
            // counterpart, such as the guide button, matches none and is dropped.
            for (int button = 0; button < KeyCodes::NUM_GAMEPAD_BUTTONS; ++button) {
                if (controllerButton(static_cast<KeyCodes::GAMEPAD_BUTTON>(button)) == event.cbutton.button) {
                    InputFeed::gamePadButton(kSlot, button, event.type == SDL_CONTROLLERBUTTONDOWN);
                }
            }
            break;
        default:
            break;
    }
}

void SdlGamePads::pollAxes() {
    if (controller_ == nullptr) {
        return;
    }
    const vec2 left{stick(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                    stick(controller_, SDL_CONTROLLER_AXIS_LEFTY)};
    const vec2 right{stick(controller_, SDL_CONTROLLER_AXIS_RIGHTX),
                     stick(controller_, SDL_CONTROLLER_AXIS_RIGHTY)};
    InputFeed::gamePadAxes(kSlot, left, right, stick(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                           stick(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

}  // namespace engine::sdl
