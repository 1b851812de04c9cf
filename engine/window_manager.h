#pragma once

#include "engine/engine_window_viewport.h"

namespace engine {

// The engine's windows; this engine has at most one.
class WindowManager {
  public:
    // Empty before the engine starts, after it shuts down, or once a test removed it.
    static EngineWindowViewportPtr getMainWindow();
    static void setMainWindow(const EngineWindowViewportPtr& window);
};

}  // namespace engine
