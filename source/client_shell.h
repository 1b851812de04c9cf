#pragma once

#include "app_world_logic.h"
#include "engine/image.h"
#include "engine/ivec2.h"
#include "settings.h"

// The program around the engine: start-up with the command line, the window, the engine loop
// with the world logic, and the orderly end. The program entry and the end-to-end tests both
// drive it.
class ClientShell {
  public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;

    explicit ClientShell(Settings settings, AppWorldLogic::Now now = FrameClock::Clock::now);

    // The engine with the command line unchanged, the window and the input set-up. False, with
    // the reason printed, when the engine cannot start; nothing else is touched then.
    bool start(int argc, const char* const* argv);
    // The engine loop until it quits. False when the View could not be built.
    bool run();
    // Deletes the View, then shuts the engine down.
    void stop();

    AppWorldLogic& getWorldLogic() { return worldLogic; }

    // The client area centred on display 0 (integer halves).
    static engine::ivec2 centredPosition(engine::ivec2 display, engine::ivec2 window);
    static void setupWindow(int width, int height, bool fullscreen);

  private:
    Settings settings;
    AppWorldLogic worldLogic;
    engine::ImagePtr cursorImage;
    bool started = false;
};
