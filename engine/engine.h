#pragma once

#include <memory>

#include "engine/engine_backend.h"
#include "engine/engine_options.h"
#include "engine/event.h"

namespace engine {

class WorldLogic;

// The engine: start-up with the command line, the frame loop around one world-logic object,
// quit and shutdown. A frame runs: input events, the start-of-window-update event, the logic's
// hooks, the particle step, the scene drawing, the end-of-screen event, the swap, and the
// deferred deletions.
class Engine {
  public:
    enum BACKGROUND_UPDATE {
        BACKGROUND_UPDATE_DISABLED = 0,
        // Keep running while the window is out of focus; stop drawing while it is minimised.
        BACKGROUND_UPDATE_RENDER_NON_MINIMIZED = 1,
        BACKGROUND_UPDATE_RENDER_ALWAYS = 2,
    };

    // Reads the engine's options, opens the backend and loads the world. False, with a message
    // on standard output, when the backend cannot start.
    static bool init(int argc, const char* const* argv);
    // Null before init() and after shutdown().
    static Engine* get();
    static bool isInitialized() { return get() != nullptr; }
    static void shutdown();

    // Runs frames until quit() or the window closes, then the logic's shutdown(). The logic's
    // init() failing ends the loop before the first frame.
    void main(WorldLogic* logic);
    // One frame of `seconds`; tests step the loop with it after calling startLogic().
    void runFrame(double seconds);
    bool startLogic(WorldLogic* logic);
    void stopLogic();

    void quit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }

    void setBackgroundUpdate(int mode) { backgroundUpdate_ = mode; }
    int getBackgroundUpdate() const { return backgroundUpdate_; }

    // Seconds of the last frame; never 0, so per-frame rates stay finite.
    float getIFps() const { return ifps_; }
    float getFps() const { return 1.0f / ifps_; }
    long long getFrame() const { return frame_; }
    const EngineOptions& getOptions() const { return options_; }
    EngineBackend& getBackend() { return *backend_; }

    // Raised each frame once input is read, before the logic and the engine's widgets run.
    Event<>& getEventBeginWindowUpdate() { return beginWindowUpdate_; }

  private:
    static constexpr float kMinimumFrameSeconds = 1.0e-4f;
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

    Engine(EngineOptions options, std::unique_ptr<EngineBackend> backend);
    void updateLogic();

    EngineOptions options_;
    std::unique_ptr<EngineBackend> backend_;
    WorldLogic* logic_ = nullptr;
    bool quitRequested_ = false;
    int backgroundUpdate_ = BACKGROUND_UPDATE_DISABLED;
    float ifps_ = kFirstFrameSeconds;
    long long frame_ = 0;
    Event<> beginWindowUpdate_;
};

}  // namespace engine
