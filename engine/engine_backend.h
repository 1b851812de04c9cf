#pragma once

#include <memory>
#include <string>

namespace engine {

struct EngineOptions;

// What the engine's frame asks of the machine behind it: a window and its devices, or nothing
// (headless). The engine picks one at start-up from its options.
class EngineBackend {
  public:
    virtual ~EngineBackend() = default;

    // Opens the window and devices and installs them in the engine; false with error().
    virtual bool start(const EngineOptions& options) = 0;
    virtual const std::string& error() const = 0;
    // Step 1 of a frame: opens the input frame (InputFeed::beginFrame) and delivers the
    // operating system's events into it.
    virtual void pumpEvents() = 0;
    // The user closed the window.
    virtual bool quitRequested() const = 0;
    virtual bool isMinimized() const = 0;
    // Step 4: draws the scene from the current player.
    virtual void renderScene() = 0;
    // Step 6, after the end-of-screen event: the engine's widgets, the sound mix for the
    // listener, the screenshot on the last frame, and the swap.
    virtual void presentFrame(bool lastFrame) = 0;
    // Writes the next presented frame to `pngPath` as PNG; false for a backend that shows none.
    virtual bool saveNextFrame(const std::string& /*pngPath*/) { return false; }
    // Seconds on a steady clock, for the frame time.
    virtual double now() const = 0;
    virtual void shutdown() = 0;
};

// Headless with `options.headless`, else the window backend of engine/sdl
// (engine::sdl::SdlEngineBackend in engine/sdl/sdl_engine_backend.h). Null, with a message,
// when this build has no window backend.
std::unique_ptr<EngineBackend> makeEngineBackend(const EngineOptions& options);

}  // namespace engine
