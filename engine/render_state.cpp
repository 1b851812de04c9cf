/*
 * Collects state changes in one pending set and hands the whole set to the device. The setters
 * touch only that set, so their effect waits for flushStates(), which leaves the set in place for
 * the next draw. saveState() pushes a copy on a stack and restoreState() pops it. Calls nest, the
 * last saved coming back first.
 */
#include "engine/render_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/main_thread.h"
#include "engine/render.h"

namespace engine {
namespace {

struct Stack {
    RenderState::Values pending;
    std::vector<RenderState::Values> saved;
};

Stack& stack() {
    static Stack instance;
    return instance;
}

RenderState::Values& pending() {
    return stack().pending;
}

float unit(float value) {
    // std::clamp would pass NaN through, so it is turned into 0 first.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void RenderState::saveState() {
    ENGINE_ASSERT_MAIN_THREAD();
    stack().saved.push_back(pending());
}

void RenderState::restoreState() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (stack().saved.empty()) {
        pending() = {};
    } else {
        pending() = std::move(stack().saved.back());
        stack().saved.pop_back();
    }
    // Applied at once, unlike the setters, so the device leaves the bracketed pass without a
    // separate flush.
    Render::getDevice().applyState(pending());
}

void RenderState::clearStates(bool textures) {
    Values cleared;
    // Bindings are carried over unless the caller asks to drop them; the viewport is kept in both
    // cases.
    if (!textures) {
        cleared.fragmentTextures = pending().fragmentTextures;
        cleared.vertexTextures = pending().vertexTextures;
    }
    cleared.viewport = pending().viewport;
    pending() = std::move(cleared);
}

void RenderState::setBlendFunc(int source, int destination, int operation) {
    pending().blendSource = source;
    pending().blendDestination = destination;
    pending().blendOperation = operation;
}

void RenderState::setPolygonCull(int cull) {
    pending().polygonCull = cull;
}

void RenderState::setDepthFunc(int func) {
    pending().depthFunc = func;
}

void RenderState::setViewport(int x, int y, int width, int height) {
    // Negative sizes become 0, while the origin may be negative.
    pending().viewport = {x, y, std::max(width, 0), std::max(height, 0)};
}

void RenderState::setScissorTest(float x, float y, float width, float height) {
    Scissor scissor;
    scissor.x = unit(x);
    scissor.y = unit(y);
    // The size is cut to what remains past the origin: x = 0.75 with width 0.5 leaves 0.25.
    scissor.width = std::min(unit(width), 1.0f - scissor.x);
    scissor.height = std::min(unit(height), 1.0f - scissor.y);
    // Compared after clamping, so an oversized request such as (0, 0, 2, 2) also turns the test
    // off.
    scissor.enabled =
        !(scissor.x == 0.0f && scissor.y == 0.0f && scissor.width == 1.0f && scissor.height == 1.0f);
    pending().scissor = scissor;
}

void RenderState::setTexture(int bind, int slot, const Ptr<Texture>& texture) {
    // Checked before indexing, since the slot goes straight into a fixed array.
    if (slot < 0 || slot >= kNumTextureSlots || (bind != BIND_VERTEX && bind != BIND_FRAGMENT)) {
        return;
    }
    (bind == BIND_FRAGMENT ? pending().fragmentTextures : pending().vertexTextures)[slot] = texture;
}

void RenderState::flushStates() {
    ENGINE_ASSERT_MAIN_THREAD();
    Render::getDevice().applyState(pending());
}

const RenderState::Values& RenderState::getPending() {
    return pending();
}

}  // namespace engine
