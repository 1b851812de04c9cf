#pragma once

#include "engine/mat4.h"
#include "engine/ptr.h"
#include "engine/render_state.h"

namespace engine {

class Material;
class MeshDynamic;
class RenderTarget;
class Shader;

// One instanced draw of an index range of a dynamic mesh.
struct RenderDraw {
    const MeshDynamic* mesh = nullptr;
    int mode = 0;
    int baseVertex = 0;
    int firstIndex = 0;
    int endIndex = 0;
    int instances = 1;
};

// What Render, RenderState and Renderer hand to the GPU. The SDL backend installs its OpenGL
// device through Render::setDevice; headless runs keep the RenderRecorder.
class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    virtual void applyState(const RenderState::Values& state) = 0;
    virtual void setProjection(const mat4& projection) = 0;
    virtual void useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) = 0;
    // Null: draw into the window again.
    virtual void setTarget(const RenderTarget* target) = 0;
    virtual void draw(const RenderDraw& draw) = 0;
};

}  // namespace engine
