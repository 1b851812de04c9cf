#include "engine/render.h"

#include <algorithm>
#include <vector>

#include "engine/render_recorder.h"

namespace engine {
namespace {

struct Frame {
    Event<> endScreen;
    RenderRecorder recorder;
    RenderDevice* device = nullptr;
    std::vector<RenderTargetPtr> freeTargets;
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
    auto& pool = frame().freeTargets;
    if (pool.empty()) {
        return RenderTarget::create();
    }
    RenderTargetPtr target = std::move(pool.back());
    pool.pop_back();
    return target;
}

void Render::releaseTemporaryRenderTarget(const RenderTargetPtr& target) {
    if (!target) {
        return;
    }
    target->disable();
    target->unbindAll();
    auto& pool = frame().freeTargets;
    if (std::find(pool.begin(), pool.end(), target) == pool.end()) {
        pool.push_back(target);
    }
}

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
    getDevice().draw(draw);
}

}  // namespace engine
