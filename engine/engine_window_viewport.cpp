#include "engine/engine_window_viewport.h"

#include "engine/window_device.h"

namespace engine {

void EngineWindowViewport::enableFullscreen(int /*display*/, int /*mode*/) {
    // Always the window's own display in its current mode: the desktop's resolution stays.
    fullscreen_ = true;
    if (device_ != nullptr) {
        device_->setFullscreen(true);
    } else {
        coverDisplay(true);
    }
}

void EngineWindowViewport::disableFullscreen() {
    fullscreen_ = false;
    if (device_ != nullptr) {
        device_->setFullscreen(false);
    } else {
        coverDisplay(false);
    }
}

}  // namespace engine
