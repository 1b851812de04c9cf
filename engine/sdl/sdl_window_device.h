#pragma once

#include "engine/window_device.h"

namespace engine::sdl {

class SdlWindow;

// The main engine window's requests, carried out on the SDL window.
class SdlWindowDevice : public WindowDevice {
  public:
    explicit SdlWindowDevice(SdlWindow& window) : window_(window) {}

    void setTitle(const std::string& title) override;
    void setClientSize(ivec2 size) override;
    void setClientPosition(ivec2 position) override;
    void setResizable(bool resizable) override;
    void setBordered(bool bordered) override;
    void setFullscreen(bool fullscreen) override;

  private:
    SdlWindow& window_;
};

}  // namespace engine::sdl
