/*
 * Answers every desktop question from a freshly taken set of metrics: an installed source is asked
 * again on each call, and the stored fixed values stand in while there is none.
 */
#include "platform/desktop.h"

namespace {

struct Sources {
    const DesktopSource* source = nullptr;
    DesktopMetrics fixed;
};

Sources& sources() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static Sources instance;
    return instance;
}

DesktopMetrics current() {
    return sources().source != nullptr ? sources().source->read() : sources().fixed;
}

}  // namespace

int Desktop::getScreenWidth() {
    return current().screenWidth;
}

int Desktop::getScreenHeight() {
    return current().screenHeight;
}

DesktopArea Desktop::getUsableArea() {
    return current().usableArea;
}

std::optional<float> Desktop::getWindowDpi() {
    return current().windowDpi;
}

void Desktop::setSource(const DesktopSource* source) {
    sources().source = source;
}

void Desktop::setFixedMetrics(const DesktopMetrics& metrics) {
    sources().fixed = metrics;
}
