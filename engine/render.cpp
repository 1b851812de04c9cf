/*
 * Holds the frame-level state in one function-local static and routes draws to the current device.
 * Draws go to the installed device, or to the built-in recorder when there is none. Temporary
 * targets cycle through a free list that grows only when it is empty at a request. Preset loading
 * resolves and checks the path here, then leaves the parsing to the installed reader.
 */
#include "engine/render.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/data_folder.h"
#include "engine/main_thread.h"
#include "engine/render_recorder.h"

namespace engine {
namespace {

struct Frame {
    Event<> endScreen;
    RenderRecorder recorder;
    RenderDevice* device = nullptr;
    std::vector<RenderTargetPtr> freeTargets;
    std::string settingsPath;
    std::function<bool(const std::string&)> settingsReader;
};

Frame& frame() {
    static Frame instance;
    return instance;
}

}  // namespace

Event<>& Render::getEventEndScreen() {
    return frame().endScreen;
}

RenderTargetPtr Render::getTemporaryRenderTarget() {
    ENGINE_ASSERT_MAIN_THREAD();
    auto& pool = frame().freeTargets;
    if (pool.empty()) {
        return RenderTarget::create();
    }
    RenderTargetPtr target = std::move(pool.back());
    pool.pop_back();
    return target;
}

void Render::releaseTemporaryRenderTarget(const RenderTargetPtr& target) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!target) {
        return;
    }
    // Reset before pooling, so the next user gets a target with no attachments and the pool keeps
    // no textures alive.
    target->disable();
    target->unbindAll();
    auto& pool = frame().freeTargets;
    // A target released twice must be listed once, or two later callers would share it.
    if (std::find(pool.begin(), pool.end(), target) == pool.end()) {
        pool.push_back(target);
    }
}

bool Render::loadSettings(const char* path) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Stored before the file check, so getSettingsPath() reports the requested preset even when
    // loading fails.
    frame().settingsPath = DataFolder::resolve(path != nullptr ? path : "");
    const std::string& resolved = frame().settingsPath;
    std::error_code error;
    if (!std::filesystem::is_regular_file(resolved, error)) {
        std::printf("Render: no render preset \"%s\"\n", resolved.c_str());
        return false;
    }
    // Without a reader, an existing file counts as success though nothing is parsed.
    return !frame().settingsReader || frame().settingsReader(resolved);
}

const std::string& Render::getSettingsPath() {
    return frame().settingsPath;
}

void Render::setSettingsReader(std::function<bool(const std::string&)> reader) {
    frame().settingsReader = std::move(reader);
}

// The pointer is kept without ownership, so the device must outlive its use here or be replaced
// first.
void Render::setDevice(RenderDevice* device) {
    frame().device = device;
}

RenderDevice& Render::getDevice() {
    return frame().device != nullptr ? *frame().device : static_cast<RenderDevice&>(frame().recorder);
}

RenderRecorder& Render::getRecorder() {
    return frame().recorder;
}

void Render::draw(const RenderDraw& draw) {
    ENGINE_ASSERT_MAIN_THREAD();
    getDevice().draw(draw);
}

}  // namespace engine
