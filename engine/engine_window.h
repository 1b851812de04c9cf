#pragma once

#include <string>

#include "engine/engine_object.h"
#include "engine/ivec2.h"
#include "engine/ptr.h"

namespace engine {

class WindowDevice;

// A window as the client sees it: client-area size and position in desktop coordinates, the
// drawable size in pixels, flags and DPI scale. Without a device (headless) the values are
// kept as set; with one, changes go to it and it reports the real geometry back.
class EngineWindow : public EngineObject {
  public:
    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title_; }

    // Sizes below 1 x 1 are raised to it.
    void setClientSize(const ivec2& size);
    ivec2 getClientSize() const { return clientSize_; }
    void setClientPosition(const ivec2& position);
    ivec2 getClientPosition() const { return clientPosition_; }
    ivec2 getClientRenderSize() const { return renderSize_; }

    void setResizable(bool resizable);
    bool isResizable() const { return resizable_; }
    void setBordersEnabled(bool enabled);
    bool isBordersEnabled() const { return borders_; }
    // 1 unless the backend or a test says otherwise.
    float getDpiScale() const { return dpiScale_; }

    // The backend's side: geometry as the system has it now.
    void reportGeometry(const ivec2& clientPosition, const ivec2& clientSize, const ivec2& renderSize);
    void reportDpiScale(float scale);
    void setDevice(WindowDevice* device) { device_ = device; }

  protected:
    // Without a device, a window that covers its display draws at the display's resolution and
    // keeps the size and position it was given for when it leaves.
    void coverDisplay(bool cover);

    WindowDevice* device_ = nullptr;

  private:
    std::string title_;
    ivec2 clientSize_{1280, 720};
    ivec2 clientPosition_{0, 0};
    ivec2 renderSize_{1280, 720};
    bool resizable_ = true;
    bool borders_ = true;
    float dpiScale_ = 1.0f;
    bool coversDisplay_ = false;
};

using EngineWindowPtr = Ptr<EngineWindow>;

}  // namespace engine
