#pragma once

#include <SDL2/SDL.h>

namespace engine::sdl {

// The first attached SDL game controller, reported as gamepad slot 0. Unplugging it hands
// the slot to the next attached controller, or leaves it empty until one is plugged in.
class SdlGamePads {
  public:
    SdlGamePads() = default;
    SdlGamePads(const SdlGamePads&) = delete;
    SdlGamePads& operator=(const SdlGamePads&) = delete;
    ~SdlGamePads();

    // Opens a controller when none is open yet (at start-up and on hot-plug).
    void openFirstAttached();
    // Controller events; others are ignored.
    void handle(const SDL_Event& event);
    // Sticks and triggers, read once per frame after the events.
    void pollAxes();

    bool isOpen() const { return controller_ != nullptr; }

  private:
    static constexpr int kSlot = 0;

    void close();

    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

}  // namespace engine::sdl
