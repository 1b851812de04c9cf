/*
 * Connects the engine's global state to the SDL devices. start() makes sure there is a main
 * window, opens the devices with its size and title, and reports the display. Each frame then
 * pumps events and passes the window geometry on, draws the scene from the player's camera, and
 * presents it with the listener's transform and a screenshot if one is due. shutdown() undoes the
 * links before the devices close.
 */
#include "engine/sdl/sdl_engine_backend.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <optional>

#include "engine/data_folder.h"
#include "engine/displays.h"
#include "engine/engine_options.h"
#include "engine/game.h"
#include "engine/render_preset.h"
#include "engine/window_manager.h"

namespace engine::sdl {

namespace {

constexpr ivec2 kDefaultClientSize{1280, 720};

}  // namespace

bool SdlEngineBackend::start(const EngineOptions& options) {
    // The engine's main window stands for the SDL window; one set up before the start keeps
    // its size and title.
    EngineWindowViewportPtr window = WindowManager::getMainWindow();
    // ownedWindow_ is set only for a window created here, so shutdown() knows whether the main
    // window is its own to remove.
    if (!window) {
        window = makePtr<EngineWindowViewport>();
        window->setClientSize(kDefaultClientSize);
        WindowManager::setMainWindow(window);
        ownedWindow_ = window;
    }
    const std::string title = window->getTitle().empty() ? "brackwater" : window->getTitle();
    if (!devices_.start(title, window->getClientSize(), DataFolder::resolve("Inter-Regular.ttf"))) {
        return false;
    }
    screenshotPath_ = options.screenshot;
    windowDevice_ = std::make_unique<SdlWindowDevice>(devices_.window());
    collector_ = std::make_unique<SceneCollector>(devices_.textures());
    SDL_DisplayMode mode;
    float dpi = Displays::kHeadlessDpi;
    // Without a desktop mode the display is left as it was. With a mode but no usable DPI, the
    // headless value is put back, since the failed query may have written to dpi.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) {
            dpi = Displays::kHeadlessDpi;
        }
        Displays::setDisplay({mode.w, mode.h}, dpi);
    }
    reportGeometry();
    return true;
}

void SdlEngineBackend::reportGeometry() {
    const EngineWindowViewportPtr window = WindowManager::getMainWindow();
    // The main window can be replaced while running. The former one is detached first, so that
    // just one window at a time refers to windowDevice_.
    if (window != attachedWindow_) {
        if (attachedWindow_.isValid()) {
            attachedWindow_->setDevice(nullptr);
        }
        attachedWindow_ = window;
        if (window) {
            window->setDevice(windowDevice_.get());
        }
    }
    if (window) {
        const SdlWindow& sdlWindow = devices_.window();
        window->reportGeometry(sdlWindow.getClientPosition(), sdlWindow.getClientSize(),
                               sdlWindow.getClientRenderSize());
    }
}

void SdlEngineBackend::pumpEvents() {
    devices_.pumpEvents();
    reportGeometry();
}

bool SdlEngineBackend::isMinimized() const {
    return devices_.window().isMinimized();
}

void SdlEngineBackend::renderScene() {
    // The current render preset decides multisampling, resolution and light.
    SceneRenderer& scene = devices_.beginScene(RenderPreset::getCurrent());
    const PlayerPtr player = Game::getPlayer();
    // Without a player nothing is collected and no camera is set, but the frame still runs, so the
    // background is cleared and the interface can be drawn.
    if (player.isValid()) {
        scene.setCamera(player->getIWorldTransform(), player->getProjection(), player->getWorldPosition());
        collector_->collect(scene);
    }
    devices_.renderScene();
}

void SdlEngineBackend::presentFrame(bool lastFrame) {
    const PlayerPtr listener = Game::getPlayerListener();
    const mat4 listenerWorld = listener.isValid() ? listener->getWorldTransform() : mat4();
    std::optional<std::string> screenshot;
    // A path from saveNextFrame() serves one frame and wins over the screenshot option: if both
    // fall on the last frame, only the requested path is written. The explicit clear matters
    // because a moved-from string may keep its contents, which would repeat the shot.
    if (!nextFramePath_.empty()) {
        screenshot = std::move(nextFramePath_);
        nextFramePath_.clear();
    } else if (lastFrame && !screenshotPath_.empty()) {
        screenshot = screenshotPath_;
    }
    devices_.presentFrame(listenerWorld, screenshot);
}

// True means that a path was accepted, not that a file was written; the write happens in the next
// presentFrame(). A second call before then replaces the path, and an empty one cancels it.
bool SdlEngineBackend::saveNextFrame(const std::string& pngPath) {
    nextFramePath_ = pngPath;
    return !pngPath.empty();
}

// Seconds on a monotonic clock with an arbitrary start, so only differences between two calls mean
// anything.
double SdlEngineBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SdlEngineBackend::shutdown() {
    // The window may outlive this backend, so it must drop its pointer before windowDevice_ is
    // destroyed.
    if (attachedWindow_.isValid()) {
        attachedWindow_->setDevice(nullptr);
    }
    attachedWindow_.clear();
    // A main window set by someone else in the meantime is left in place.
    if (ownedWindow_ && WindowManager::getMainWindow() == ownedWindow_) {
        WindowManager::setMainWindow({});
    }
    ownedWindow_.clear();
    // Both were built from the window and textures inside devices_, so they go before it stops.
    collector_.reset();
    windowDevice_.reset();
    devices_.stop();
}

}  // namespace engine::sdl
