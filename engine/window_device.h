#pragma once

#include <string>

#include "engine/ivec2.h"

namespace engine {

// What a window asks of the system; the sdl backend installs one on the main window.
class WindowDevice {
  public:
    virtual ~WindowDevice() = default;

    virtual void setTitle(const std::string& title) = 0;
    virtual void setClientSize(ivec2 size) = 0;
    virtual void setClientPosition(ivec2 position) = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setBordered(bool bordered) = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
};

}  // namespace engine
