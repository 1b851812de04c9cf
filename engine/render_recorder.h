#pragma once

#include <vector>

#include "engine/mat4.h"
#include "engine/ptr.h"
#include "engine/render_device.h"
#include "engine/render_state.h"

namespace engine {

// The headless render device: it keeps every draw with the state it was made in, so tests can
// read what the GUI back end drew.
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

    void applyState(const RenderState::Values& state) override { state_ = state; }
    void setProjection(const mat4& projection) override { projection_ = projection; }
    void useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) override;
    void setTarget(const RenderTarget* target) override { target_ = target; }
    void draw(const RenderDraw& draw) override;

    const std::vector<Draw>& getDraws() const { return draws_; }
    const RenderState::Values& getAppliedState() const { return state_; }
    void clear() { draws_.clear(); }

  private:
    RenderState::Values state_;
    mat4 projection_;
    int pass_ = -1;
    Ptr<Shader> shader_;
    Ptr<Material> material_;
    const RenderTarget* target_ = nullptr;
    std::vector<Draw> draws_;
};

}  // namespace engine
