#pragma once

#include <string>

#include "engine/ivec2.h"
#include "engine/ptr.h"

namespace engine {

class Image;

// What the input layer asks of the operating system. The SDL backend installs one through
// InputFeed::setDevice; without one (headless) the input layer keeps everything in memory.
class InputDevice {
  public:
    virtual ~InputDevice() = default;

    virtual void warpMouse(ivec2 desktopPosition) = 0;
    virtual void setMouseGrab(bool grab) = 0;
    virtual void setClipboard(const std::string& text) = 0;
    virtual std::string getClipboard() = 0;
    // An empty image brings the system cursor back.
    virtual void setCursor(const Ptr<Image>& image, ivec2 hotSpot) = 0;
};

}  // namespace engine
