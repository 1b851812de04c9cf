#pragma once

#include <SDL2/SDL.h>

#include "engine/input_device.h"

namespace engine::sdl {

class SdlWindow;

// What the input layer asks of the system, done through SDL on the one window.
class SdlInputDevice : public InputDevice {
  public:
    explicit SdlInputDevice(const SdlWindow& window) : window_(window) {}
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;
    ~SdlInputDevice() override;

    void warpMouse(ivec2 desktopPosition) override;
    void setMouseGrab(bool grab) override;
    void setClipboard(const std::string& text) override;
    std::string getClipboard() override;
    void setCursor(const Ptr<Image>& image, ivec2 hotSpot) override;

  private:
    void releaseCursor();

    const SdlWindow& window_;
    SDL_Cursor* cursor_ = nullptr;
};

}  // namespace engine::sdl
