#include "engine/headless/headless_backend.h"

#include <cstdio>

#include "engine/displays.h"
#include "engine/engine.h"
#include "engine/engine_options.h"
#include "engine/input_feed.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/render_recorder.h"
#include "engine/scene_changes.h"
#include "engine/sound_voice.h"
#include "engine/window_manager.h"
#include "engine/world.h"

namespace engine::headless {

namespace {

int surfacesInEnabledSubtree(const Node& node) {
    if (!node.isEnabled()) {
        return 0;
    }
    int surfaces = node.isObject() ? static_cast<const Object&>(node).getNumSurfaces() : 0;
    node.forEachMember([&surfaces](const Node& member) { surfaces += surfacesInEnabledSubtree(member); });
    return surfaces;
}

}  // namespace

bool HeadlessBackend::start(const EngineOptions& options) {
    if (!options.screenshot.empty()) {
        std::printf("Engine: no screenshot without a window; \"%s\" is not written\n",
                    options.screenshot.c_str());
    }
    Displays::setDisplay(Displays::kHeadlessResolution, Displays::kHeadlessDpi);
    window_ = makePtr<EngineWindowViewport>();
    WindowManager::setMainWindow(window_);
    InputFeed::setDevice(nullptr);
    InputFeed::setClientOrigin(window_->getClientPosition());
    SoundVoice::setDevice(&sound_);
    return true;
}

void HeadlessBackend::pumpEvents() {
    // Sound time runs with frame time, minimised or not, as a real device's would.
    sound_.advance(Engine::get() != nullptr ? Engine::get()->getIFps() : 0.0);
    InputFeed::beginFrame();
    if (window_) {
        InputFeed::setClientOrigin(window_->getClientPosition());
    }
    auto events = std::move(pendingInput_);
    pendingInput_.clear();
    for (auto& event : events) {
        event();
    }
}

void HeadlessBackend::renderScene() {
    ++renderedFrames_;
    // The recorder holds one frame's draws, as a screen shows one frame.
    Render::getRecorder().clear();
    // Only structure changes (nodes made, deleted, re-parented, enabled, meshes set) change what
    // would be drawn, so the count is kept until the next one.
    const uint64_t structure = SceneChanges::structureStamp();
    if (structure != countedStructure_) {
        lastDrawnSurfaces_ = countDrawnSurfaces();
        countedStructure_ = structure;
    }
}

int HeadlessBackend::countDrawnSurfaces() {
    int surfaces = 0;
    for (const auto& node : World::getNodes()) {
        if (node->parentNode() == nullptr) {
            surfaces += surfacesInEnabledSubtree(*node);
        }
    }
    return surfaces;
}

void HeadlessBackend::presentFrame(bool /*lastFrame*/) {
    ++presentedFrames_;
}

double HeadlessBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void HeadlessBackend::shutdown() {
    SoundVoice::setDevice(nullptr);
    if (WindowManager::getMainWindow() == window_) {
        WindowManager::setMainWindow({});
    }
    window_ = {};
}

}  // namespace engine::headless
