/*
 * Queries SDL afresh on each read() and fills one DesktopMetrics, with a fallback or an empty
 * value where a query fails.
 */
#include "engine/sdl/sdl_desktop_source.h"

#include <SDL2/SDL.h>

#include "engine/sdl/sdl_window.h"

namespace engine::sdl {

DesktopMetrics SdlDesktopSource::read() const {
    DesktopMetrics metrics;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        metrics.screenWidth = mode.w;
        metrics.screenHeight = mode.h;
    }
    SDL_Rect usable;
    // Without usable bounds the whole screen stands in, starting at 0, 0.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        metrics.usableArea = {usable.x, usable.y, usable.w, usable.h};
    } else {
        metrics.usableArea = {0, 0, metrics.screenWidth, metrics.screenHeight};
    }
    // Only our own window's DPI counts, and only while it is the one in front.
    metrics.windowDpi.reset();
    // windowDpi stays empty unless each step succeeds: an open, focused window, a valid display
    // index (SDL returns a negative one on error) and a DPI above 0.
    if (window_.isOpen() && window_.hasKeyboardFocus()) {
        float diagonal = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(window_.handle());
        if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f) {
            metrics.windowDpi = diagonal;
        }
    }
    return metrics;
}

}  // namespace engine::sdl
