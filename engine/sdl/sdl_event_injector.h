#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string_view>

#include "engine/ivec2.h"

namespace engine::sdl {

class SdlWindow;

// Input made by tests as SDL events on SDL's own queue, so that the window backend reads it
// through its event pump exactly like a user's. Positions are desktop coordinates.
class SdlEventInjector {
  public:
    explicit SdlEventInjector(const SdlWindow& window) : window_(window) {}

    void key(int key, bool down) const;
    void mouseButton(int button, bool down) const;
    void mouseMotion(ivec2 desktopPosition) const;
    void wheel(int vertical, int horizontal) const;
    // Split into events of SDL's text size, never inside a UTF-8 sequence.
    void text(std::string_view utf8) const;
    // What SDL cannot fake without a device (gamepads): a call that the pump makes, in order
    // with the other events.
    void call(std::function<void()> action) const;

    // The pump hands every event here first; true when it was a call made above.
    static bool runCall(const SDL_Event& event);
    // True for a pointer event of the display's own once a script has moved or pressed the
    // mouse: tests share one display, whose pointer crosses every window opened on it.
    static bool overruledByScript(const SDL_Event& event);
    // Frees the calls still queued, before SDL shuts down and drops them, and hands the pointer
    // back to the display.
    static void endScript();

  private:
    static Uint32 callEventType();
    bool push(SDL_Event& event) const;
    bool pushPointer(SDL_Event& event, Uint32& which) const;

    const SdlWindow& window_;
};

}  // namespace engine::sdl
