#pragma once

#include <SDL2/SDL.h>

namespace engine::sdl {

class SdlGamePads;
class SdlWindow;

// Drains SDL's event queue once per frame into the engine's input feed, in arrival order.
class SdlEventPump {
  public:
    SdlEventPump(const SdlWindow& window, SdlGamePads& gamePads) : window_(window), gamePads_(gamePads) {}

    // Opens the input frame and delivers every queued event.
    void pump();
    // The window was closed (or the system asked the program to end).
    bool quitRequested() const { return quitRequested_; }

  private:
    void deliver(const SDL_Event& event);

    const SdlWindow& window_;
    SdlGamePads& gamePads_;
    bool quitRequested_ = false;
};

}  // namespace engine::sdl
