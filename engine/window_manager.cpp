/*
 * Keeps one main window handle in a function-local static, built on first use; storing an empty
 * handle clears it.
 */
#include "engine/window_manager.h"

namespace engine {
namespace {

EngineWindowViewportPtr& mainWindow() {
    static EngineWindowViewportPtr window;
    return window;
}

}  // namespace

EngineWindowViewportPtr WindowManager::getMainWindow() {
    return mainWindow();
}

void WindowManager::setMainWindow(const EngineWindowViewportPtr& window) {
    mainWindow() = window;
}

}  // namespace engine
