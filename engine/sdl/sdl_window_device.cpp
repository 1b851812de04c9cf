/*
 * Hands every window request straight to the SdlWindow it was given, keeping no copy of the
 * values; setBordered goes to setBordersEnabled. That window is held by reference and must outlive
 * this object.
 */
#include "engine/sdl/sdl_window_device.h"

#include "engine/sdl/sdl_window.h"

namespace engine::sdl {

void SdlWindowDevice::setTitle(const std::string& title) {
    window_.setTitle(title);
}

void SdlWindowDevice::setClientSize(ivec2 size) {
    window_.setClientSize(size);
}

void SdlWindowDevice::setClientPosition(ivec2 position) {
    window_.setClientPosition(position);
}

void SdlWindowDevice::setResizable(bool resizable) {
    window_.setResizable(resizable);
}

void SdlWindowDevice::setBordered(bool bordered) {
    window_.setBordersEnabled(bordered);
}

void SdlWindowDevice::setFullscreen(bool fullscreen) {
    window_.setFullscreen(fullscreen);
}

}  // namespace engine::sdl
