/*
 * Keeps the colour attachments of a target and tells the current device when to draw into it or
 * back into the window.
 */
#include "engine/render_target.h"

#include "engine/render.h"
#include "engine/texture.h"

namespace engine {

Ptr<RenderTarget> RenderTarget::create() {
    return makePtr<RenderTarget>();
}

void RenderTarget::bindColorTexture(int slot, const Ptr<Texture>& texture) {
    if (slot >= 0 && slot < kNumColorAttachments) {
        colorTextures_[slot] = texture;
    }
}

void RenderTarget::unbindColorTexture(int slot) {
    bindColorTexture(slot, {});
}

void RenderTarget::unbindAll() {
    colorTextures_.fill({});
}

const Ptr<Texture>& RenderTarget::getColorTexture(int slot) const {
    // The return type is a reference, so a bad slot needs an empty handle that outlives the call.
    static const Ptr<Texture> none;
    return slot >= 0 && slot < kNumColorAttachments ? colorTextures_[slot] : none;
}

void RenderTarget::enable() {
    enabled_ = true;
    Render::getDevice().setTarget(this);
}

void RenderTarget::disable() {
    // Disabling an idle target must not send the device back to the window while another target is
    // in use.
    if (enabled_) {
        enabled_ = false;
        Render::getDevice().setTarget(nullptr);
    }
}

}  // namespace engine
