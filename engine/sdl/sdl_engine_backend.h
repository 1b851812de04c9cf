#pragma once

#include <memory>
#include <string>

#include "engine/engine_backend.h"
#include "engine/engine_window_viewport.h"
#include "engine/sdl/scene_collector.h"
#include "engine/sdl/sdl_devices.h"
#include "engine/sdl/sdl_window_device.h"

namespace engine::sdl {

// The engine's default backend: a real window, input, sound and the OpenGL renderer, drawing
// the world from the current player.
class SdlEngineBackend : public EngineBackend {
  public:
    bool start(const EngineOptions& options) override;
    const std::string& error() const override { return devices_.error(); }
    void pumpEvents() override;
    bool quitRequested() const override { return devices_.quitRequested(); }
    bool isMinimized() const override;
    void renderScene() override;
    void presentFrame(bool lastFrame) override;
    bool saveNextFrame(const std::string& pngPath) override;
    double now() const override;
    void shutdown() override;

    SdlDevices& devices() { return devices_; }

  private:
    // Tells the client's window object where the SDL window is and how big it is.
    void reportGeometry();

    SdlDevices devices_;
    std::unique_ptr<SdlWindowDevice> windowDevice_;
    std::unique_ptr<SceneCollector> collector_;
    EngineWindowViewportPtr attachedWindow_;
    EngineWindowViewportPtr ownedWindow_;  // made here when nobody had set a main window
    std::string screenshotPath_;
    std::string nextFramePath_;  // saveNextFrame's, written by the next presentFrame
};

}  // namespace engine::sdl
