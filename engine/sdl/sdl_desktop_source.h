#pragma once

#include "platform/desktop.h"

namespace engine::sdl {

class SdlWindow;

// Desktop metrics from SDL: display 0 for the screen and its usable area, and the DPI of the
// display that shows the client window while that window has the keyboard focus.
class SdlDesktopSource : public DesktopSource {
  public:
    explicit SdlDesktopSource(const SdlWindow& window) : window_(window) {}

    DesktopMetrics read() const override;

  private:
    const SdlWindow& window_;
};

}  // namespace engine::sdl
