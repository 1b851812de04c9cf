/*
 * Owns the SDL window and the devices built on it, and ties their lifetimes to the engine's global
 * device hooks. start() builds them in dependency order and installs them last; stop() takes them
 * out and destroys them. In a frame, beginScene() opens the scene, renderScene() draws it and
 * readies the interface pass, and presentFrame() paints the widgets and swaps. Those frame calls
 * use the devices unchecked, so they need a successful start().
 */
#include "engine/sdl/sdl_devices.h"

#include <SDL2/SDL.h>

#include "engine/input_feed.h"
#include "engine/render.h"
#include "engine/sdl/backend_warning.h"
#include "engine/sdl/heap_retention.h"
#include "engine/sdl/screenshot_writer.h"
#include "engine/sound_voice.h"
#include "platform/desktop.h"

namespace engine::sdl {

SdlDevices::~SdlDevices() {
    stop();
}

bool SdlDevices::start(const std::string& title, ivec2 clientSize, const std::string& fontPath) {
    keepFreedMemoryInHeap();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    window_ = std::make_unique<SdlWindow>();
    if (!window_->open(title, clientSize)) {
        error_ = window_->error();
        // stop() copes with a half-finished start, since resetting an empty pointer does nothing;
        // each failure below leaves through it too.
        stop();
        return false;
    }
    textures_ = std::make_unique<GlTextureCache>();
    renderDevice_ = std::make_unique<GlRenderDevice>(*textures_);
    scene_ = std::make_unique<SceneRenderer>();
    if (!renderDevice_->build()) {
        error_ = "GUI shader: " + renderDevice_->error();
        stop();
        return false;
    }
    if (!scene_->build(fontPath)) {
        error_ = scene_->error();
        stop();
        return false;
    }
    guiPainter_ = std::make_unique<EngineGuiPainter>();
    gamePads_ = std::make_unique<SdlGamePads>();
    gamePads_->openFirstAttached();
    pump_ = std::make_unique<SdlEventPump>(*window_, *gamePads_);
    inputDevice_ = std::make_unique<SdlInputDevice>(*window_);
    desktop_ = std::make_unique<SdlDesktopSource>(*window_);
    audio_ = std::make_unique<SdlAudioDevice>();
    // On failure sound_ stays null, which presentFrame() checks before mixing.
    if (audio_->open()) {
        sound_ = std::make_unique<SdlSoundDevice>(*audio_);
        SoundVoice::setDevice(sound_.get());
    } else {
        backendWarning(audio_->error() + "; the game goes on without sound");
    }
    // Installed after the last step that can fail, so a failed start leaves no engine hook
    // pointing at a destroyed device.
    InputFeed::setDevice(inputDevice_.get());
    Desktop::setSource(desktop_.get());
    InputFeed::setClientOrigin(window_->getClientPosition());
    Render::setDevice(renderDevice_.get());
    return true;
}

void SdlDevices::stop() {
    // The engine must not call into devices that are going away.
    if (window_ != nullptr && window_->isOpen()) {
        Render::setDevice(nullptr);
        InputFeed::setDevice(nullptr);
        SoundVoice::setDevice(nullptr);
        Desktop::setSource(nullptr);
    }
    // Users go before what they were built on: the renderers before the window that holds their GL
    // context, renderDevice_ before textures_, sound_ before audio_, and the pump before the pads.
    // SDL itself quits last.
    guiPainter_.reset();
    scene_.reset();
    renderDevice_.reset();
    textures_.reset();
    sound_.reset();
    audio_.reset();
    desktop_.reset();
    inputDevice_.reset();
    pump_.reset();
    gamePads_.reset();
    window_.reset();
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

void SdlDevices::pumpEvents() {
    pump_->pump();
}

bool SdlDevices::quitRequested() const {
    // Safe to ask before start() or after stop(), when there is no pump.
    return pump_ != nullptr && pump_->quitRequested();
}

SceneRenderer& SdlDevices::beginScene(const RenderPreset::Values& settings) {
    scene_->beginFrame(window_->getClientRenderSize(), settings);
    return *scene_;
}

void SdlDevices::renderScene() {
    // The scene has to be finished first, as the render device then begins its frame for the
    // interface drawn over it.
    scene_->finishFrame(textures_->white());
    renderDevice_->beginFrame(window_->getClientRenderSize());
}

bool SdlDevices::presentFrame(const mat4& listenerWorld, const std::optional<std::string>& screenshotPath) {
    const ivec2 size = window_->getClientRenderSize();
    guiPainter_->paint(renderDevice_->guiProgram(), *textures_, size);
    if (sound_ != nullptr) {
        sound_->update(listenerWorld);
    }
    bool written = true;
    // Taken after the widgets are painted, so they are in the picture, and before the swap, after
    // which the back buffer's contents are undefined.
    if (screenshotPath.has_value()) {
        std::string problem;
        written = writeScreenshot(*screenshotPath, size, problem);
        if (!written) {
            backendWarning(problem);
        }
    }
    PhaseClock swap;
    window_->swap();
    // Stored after the frame's other phases; it stays readable until the next beginFrame() resets
    // them.
    scene_->phases().swap = swap.lap();
    textures_->collect();
    renderDevice_->collect();
    return written;
}

}  // namespace engine::sdl
