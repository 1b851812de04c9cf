#pragma once

#include <array>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

class Texture;

// Where draws land: colour textures bound to numbered attachments. A target without any
// attachment draws straight into the window.
class RenderTarget : public EngineObject {
  public:
    static constexpr int kNumColorAttachments = 8;

    static Ptr<RenderTarget> create();

    // An out-of-range slot is ignored.
    void bindColorTexture(int slot, const Ptr<Texture>& texture);
    void unbindColorTexture(int slot);
    void unbindAll();
    const Ptr<Texture>& getColorTexture(int slot) const;

    // Draws between enable() and disable() go to this target.
    void enable();
    void disable();
    bool isEnabled() const { return enabled_; }

  private:
    std::array<Ptr<Texture>, kNumColorAttachments> colorTextures_;
    bool enabled_ = false;
};

using RenderTargetPtr = Ptr<RenderTarget>;

}  // namespace engine
