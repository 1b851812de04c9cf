#pragma once

#include "engine/engine_window.h"

namespace engine {

// A window that shows the scene; it can cover its display.
class EngineWindowViewport : public EngineWindow {
  public:
    // On the window's display in its current mode when both are -1. While it covers the display
    // the client size set is the one it returns to.
    void enableFullscreen(int display = -1, int mode = -1);
    void disableFullscreen();
    bool isFullscreen() const { return fullscreen_; }

  private:
    bool fullscreen_ = false;
};

using EngineWindowViewportPtr = Ptr<EngineWindowViewport>;

}  // namespace engine
