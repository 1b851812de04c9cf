#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ivec2.h"
#include "engine/mat4.h"
#include "engine/render_preset.h"
#include "engine/sdl/engine_gui_painter.h"
#include "engine/sdl/gl_render_device.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_desktop_source.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_game_pads.h"
#include "engine/sdl/sdl_input_device.h"
#include "engine/sdl/sdl_sound_device.h"
#include "engine/sdl/sdl_window.h"

namespace engine::sdl {

// The real devices behind the engine: one window with its GL context, input, the first
// game controller, sound, desktop metrics and the renderer. A frame runs
// pumpEvents() ... renderScene() ... presentFrame().
class SdlDevices {
  public:
    SdlDevices() = default;
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;
    ~SdlDevices();

    // Opens the window and the devices and installs them in the engine. Without a usable
    // window or GL 3.3 it fails with `error()`; without sound it goes on silently.
    bool start(const std::string& title, ivec2 clientSize, const std::string& fontPath);
    const std::string& error() const { return error_; }
    // Takes the devices out of the engine and closes them; start() may follow again.
    void stop();

    SdlWindow& window() { return *window_; }
    const SdlWindow& window() const { return *window_; }
    GlTextureCache& textures() { return *textures_; }
    // The desktop as SDL sees it, for platform/Desktop. The engine library does not link the
    // platform layer, so whoever links both installs it with Desktop::setSource.
    const SdlDesktopSource& desktopSource() const { return *desktop_; }
    SceneRenderer& scene() { return *scene_; }

    void pumpEvents();
    bool quitRequested() const;

    // Starts the scene of this frame; the caller adds its surfaces to the renderer, then
    // calls renderScene() to draw them.
    SceneRenderer& beginScene(const RenderPreset::Values& settings);
    void renderScene();
    // After the end-of-screen event: the engine's widgets, the sound mix for the listener,
    // the screenshot when asked for (false with a warning if it cannot be written), the swap.
    bool presentFrame(const mat4& listenerWorld, const std::optional<std::string>& screenshotPath);

  private:
    bool sdlStarted_ = false;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlGamePads> gamePads_;
    std::unique_ptr<SdlEventPump> pump_;
    std::unique_ptr<SdlInputDevice> inputDevice_;
    std::unique_ptr<SdlDesktopSource> desktop_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<SdlSoundDevice> sound_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlRenderDevice> renderDevice_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<EngineGuiPainter> guiPainter_;
    std::string error_;
};

}  // namespace engine::sdl
