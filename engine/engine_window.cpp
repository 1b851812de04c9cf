/*
 * Keeps a window's properties and passes changes to its device when it has one. Title, resizable
 * and border settings are stored here as well as passed on. Size and position are not: with a
 * device they change only when reportGeometry() brings back the real values.
 */
#include "engine/engine_window.h"

#include <algorithm>
#include <cmath>

#include "engine/displays.h"
#include "engine/window_device.h"

namespace engine {

void EngineWindow::setTitle(const std::string& title) {
    title_ = title;
    if (device_ != nullptr) {
        device_->setTitle(title);
    }
}

void EngineWindow::setClientSize(const ivec2& size) {
    const ivec2 clamped(std::max(size.x, 1), std::max(size.y, 1));
    if (device_ != nullptr) {
        device_->setClientSize(clamped);
        return;
    }
    clientSize_ = clamped;
    // While the display is covered the drawing size stays the display's; the new client size is
    // used on leaving.
    if (!coversDisplay_) {
        renderSize_ = clamped;
    }
}

void EngineWindow::setClientPosition(const ivec2& position) {
    if (device_ != nullptr) {
        device_->setClientPosition(position);
        return;
    }
    clientPosition_ = position;
}

void EngineWindow::setResizable(bool resizable) {
    resizable_ = resizable;
    if (device_ != nullptr) {
        device_->setResizable(resizable);
    }
}

void EngineWindow::setBordersEnabled(bool enabled) {
    borders_ = enabled;
    if (device_ != nullptr) {
        device_->setBordered(enabled);
    }
}

void EngineWindow::coverDisplay(bool cover) {
    coversDisplay_ = cover;
    // A 1280 x 720 window covering a 1920 x 1080 display draws at 1920 x 1080, then returns to
    // 1280 x 720.
    renderSize_ = cover ? Displays::getResolution(0) : clientSize_;
}

void EngineWindow::reportGeometry(const ivec2& clientPosition, const ivec2& clientSize,
                                  const ivec2& renderSize) {
    clientPosition_ = clientPosition;
    // A reported size of 0 becomes 1, the same lower limit as in setClientSize().
    clientSize_ = ivec2(std::max(clientSize.x, 1), std::max(clientSize.y, 1));
    renderSize_ = ivec2(std::max(renderSize.x, 1), std::max(renderSize.y, 1));
}

void EngineWindow::reportDpiScale(float scale) {
    // A NaN, infinite, zero or negative scale is ignored and the last good one stays.
    if (std::isfinite(scale) && scale > 0.0f) {
        dpiScale_ = scale;
    }
}

}  // namespace engine
