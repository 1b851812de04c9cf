/*
 * Brings the engine up, runs its loop around one world logic object and takes it down again. The
 * calls go start, run, stop: start creates the window and the cursor, run stays inside the
 * engine's loop, and stop releases the objects that depend on the engine. The started flag is set
 * only after a successful init, so stop after a failed start, or a second stop, skips the engine's
 * shutdown.
 */
#include "client_shell.h"

#include "console_output.h"
#include "engine/console.h"
#include "engine/controls_app.h"
#include "engine/displays.h"
#include "engine/engine.h"
#include "engine/engine_window_viewport.h"
#include "engine/input.h"
#include "engine/window_manager.h"

// The world logic is built from the member, not the parameter, so settings must stay declared
// before worldLogic in the class.
ClientShell::ClientShell(Settings settingsRead, AppWorldLogic::Now now)
    : settings(std::move(settingsRead)), worldLogic(settings, std::move(now)) {
    for (const std::string& problem : settings.problems) {
        ConsoleOutput::write(problem + "\n");
    }
}

bool ClientShell::start(int argc, const char* const* argv) {
    if (!engine::Engine::init(argc, argv)) {
        ConsoleOutput::write("The engine cannot start.\n");
        return false;
    }
    started = true;
    setupWindow(kWindowWidth, kWindowHeight, false);
    engine::Engine::get()->setBackgroundUpdate(engine::Engine::BACKGROUND_UPDATE_RENDER_NON_MINIMIZED);
    engine::Console::setLock(1);
    // The system cursor is made fully transparent: the game draws its own.
    cursorImage = engine::Image::create("invisible.png");
    cursorImage->set2D(0, 0, engine::Image::Pixel{0, 0, 0, 0});
    engine::Input::setMouseCursorCustom(cursorImage, 0, 0);
    engine::ControlsApp::setMouseHandle(engine::Input::MOUSE_HANDLE_USER);
    return true;
}

bool ClientShell::run() {
    engine::Engine::get()->main(&worldLogic);
    return worldLogic.getView() != nullptr;
}

void ClientShell::stop() {
    // The View and the cursor image are released while the engine is still up.
    worldLogic.deleteView();
    cursorImage.clear();
    if (started) {
        engine::Engine::shutdown();
        started = false;
    }
}

// A 1920 x 1080 display and a 1280 x 720 window give (960 - 640, 540 - 360) = (320, 180). A window
// larger than the display gets negative coordinates.
engine::ivec2 ClientShell::centredPosition(engine::ivec2 display, engine::ivec2 window) {
    return {display.x / 2 - window.x / 2, display.y / 2 - window.y / 2};
}

void ClientShell::setupWindow(int width, int height, bool fullscreen) {
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    if (!window) {
        return;
    }
    if (fullscreen) {
        window->enableFullscreen(-1, -1);
    } else {
        window->disableFullscreen();
    }
    window->setResizable(false);
    window->setClientSize({width, height});
    window->setClientPosition(centredPosition(engine::Displays::getResolution(0), {width, height}));
}
