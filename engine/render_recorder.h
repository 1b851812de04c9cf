#pragma once

#include <vector>

#include "engine/mat4.h"
#include "engine/ptr.h"
#include "engine/render_device.h"
#include "engine/render_state.h"

namespace engine {

// The headless render device: it keeps every draw of the current frame with the state it was
// made in, so tests can read what the GUI back end drew. A new frame drops the last one's draws
// but keeps their storage, so a long headless run neither grows nor allocates per frame.
class RenderRecorder : public RenderDevice {
  public:
    struct Draw {
        RenderDraw call;
        RenderState::Values state;
        mat4 projection;
        int pass = -1;
        Ptr<Shader> shader;
        Ptr<Material> material;
        const RenderTarget* target = nullptr;
    };

    void applyState(const RenderState::Values& state) override { current_.state = state; }
    void setProjection(const mat4& projection) override { current_.projection = projection; }
    void useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) override;
    void setTarget(const RenderTarget* target) override { current_.target = target; }
    void draw(const RenderDraw& draw) override;

    const std::vector<Draw>& getDraws() const { return draws_; }
    const RenderState::Values& getAppliedState() const { return current_.state; }
    void clear() { draws_.clear(); }

  private:
    // What the next draw is made with.
    Draw current_;
    std::vector<Draw> draws_;
};

}  // namespace engine
