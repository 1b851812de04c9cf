/*
 * Describes a single display, whatever index is asked for, with the headless values standing until
 * setDisplay() replaces them.
 */
#include "engine/displays.h"

#include <cmath>

namespace engine {
namespace {

struct Display {
    ivec2 resolution = Displays::kHeadlessResolution;
    float dpi = Displays::kHeadlessDpi;
};

Display& display() {
    static Display instance;
    return instance;
}

}  // namespace

int Displays::getNum() {
    return 1;
}

ivec2 Displays::getResolution(int /*display*/) {
    return display().resolution;
}

float Displays::getDpi(int /*display*/) {
    return display().dpi;
}

void Displays::setDisplay(ivec2 resolution, float dpi) {
    // Size and DPI are checked separately: 0 x 1080 at 120 DPI keeps the old resolution but takes
    // the 120.
    if (resolution.x > 0 && resolution.y > 0) {
        display().resolution = resolution;
    }
    if (std::isfinite(dpi) && dpi > 0.0f) {
        display().dpi = dpi;
    }
}

}  // namespace engine
