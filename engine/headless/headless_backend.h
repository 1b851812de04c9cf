#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_backend.h"
#include "engine/engine_window_viewport.h"
#include "engine/headless/headless_sound_device.h"

namespace engine::headless {

// No window, GPU or audio device: a virtual 1920 x 1080 display at 96 DPI, a main window that
// keeps what it is told, input that tests inject between frames, and sounds that end after
// their length in frame time. Drawing walks the scene as a renderer would and counts what it
// would draw.
class HeadlessBackend : public EngineBackend {
  public:
    static constexpr int kTaskbarHeight = 40;

    bool start(const EngineOptions& options) override;
    const std::string& error() const override { return error_; }
    void pumpEvents() override;
    bool quitRequested() const override { return closeRequested_; }
    bool isMinimized() const override { return minimized_; }
    void renderScene() override;
    void presentFrame(bool lastFrame) override;
    double now() const override;
    void shutdown() override;

    // Input to deliver in the next frame's pumpEvents(), in order.
    void queueInput(std::function<void()> event) { pendingInput_.push_back(std::move(event)); }
    void requestClose() { closeRequested_ = true; }
    void setMinimized(bool minimized) { minimized_ = minimized; }

    int getNumRenderedFrames() const { return renderedFrames_; }
    int getNumPresentedFrames() const { return presentedFrames_; }
    // Surfaces of enabled objects in the last drawn frame.
    int getLastDrawnSurfaces() const { return lastDrawnSurfaces_; }

  private:
    static int countDrawnSurfaces();

    std::string error_;
    EngineWindowViewportPtr window_;
    HeadlessSoundDevice sound_;
    std::vector<std::function<void()>> pendingInput_;
    bool closeRequested_ = false;
    bool minimized_ = false;
    int renderedFrames_ = 0;
    int presentedFrames_ = 0;
    int lastDrawnSurfaces_ = 0;
    // The scene structure the count was taken at; a fresh backend has counted nothing.
    uint64_t countedStructure_ = ~uint64_t{0};
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace engine::headless
