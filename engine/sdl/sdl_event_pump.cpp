/*
 * Moves one frame's SDL events into the input feed. Each event is first offered to the injector,
 * which may run it as a scripted call or reject it as a stray pointer event; the rest are
 * translated to engine codes and desktop coordinates, and what the switch doesn't know goes to the
 * gamepads.
 */
#include "engine/sdl/sdl_event_pump.h"

#include "engine/input_feed.h"
#include "engine/sdl/sdl_event_injector.h"
#include "engine/sdl/sdl_game_pads.h"
#include "engine/sdl/sdl_key_map.h"
#include "engine/sdl/sdl_window.h"

namespace engine::sdl {

void SdlEventPump::pump() {
    InputFeed::beginFrame();
    // Set before any event is delivered, and again on a move, so the feed's origin follows the
    // window within the frame.
    InputFeed::setClientOrigin(window_.getClientPosition());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        deliver(event);
    }
    // Comes after the events, so a controller plugged in during this frame is read at once and a
    // removed one no longer is.
    gamePads_.pollAxes();
}

void SdlEventPump::deliver(const SDL_Event& event) {
    if (SdlEventInjector::runCall(event) || SdlEventInjector::overruledByScript(event)) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            // Nothing here clears it again: a quit request stays until the pump is gone.
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == window_.id() && event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitRequested_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_MOVED) {
                InputFeed::setClientOrigin(window_.getClientPosition());
            }
            break;
        case SDL_KEYDOWN:
            InputFeed::keyDown(engineKey(event.key.keysym.scancode), event.key.repeat != 0);
            break;
        case SDL_KEYUP:
            InputFeed::keyUp(engineKey(event.key.keysym.scancode));
            break;
        case SDL_TEXTINPUT:
            InputFeed::textInputUtf8(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            InputFeed::mouseButtonDown(engineMouseButton(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            InputFeed::mouseButtonUp(engineMouseButton(event.button.button));
            break;
        case SDL_MOUSEMOTION:
            // SDL reports motion relative to the client area; the feed gets desktop coordinates.
            InputFeed::mouseMoved(window_.getClientPosition() + ivec2(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Natural-scrolling systems flip the sign; the engine's positive is always "away".
            const int direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            InputFeed::mouseWheel(event.wheel.y * direction, event.wheel.x * direction);
            break;
        }
        default:
            gamePads_.handle(event);
            break;
    }
}

}  // namespace engine::sdl
