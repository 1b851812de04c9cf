#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/ivec2.h"
#include "engine/mat4.h"
#include "engine/render_device.h"
#include "engine/sdl/gpu_stream_mesh.h"
#include "engine/sdl/gui_program.h"

namespace engine::sdl {

class GlTextureCache;

// Carries out the draws of passes after the scene (the GUI) with OpenGL, straight into the
// window's framebuffer over the finished scene.
class GlRenderDevice : public RenderDevice {
  public:
    explicit GlRenderDevice(GlTextureCache& textures) : textures_(textures) {}

    bool build();
    const std::string& error() const { return guiProgram_.error(); }

    // The window's drawable size, which a zero viewport means.
    void beginFrame(ivec2 windowSize);
    // Frees the GL copies of dynamic meshes that are gone.
    void collect();

    void applyState(const RenderState::Values& state) override;
    void setProjection(const mat4& projection) override { projection_ = projection; }
    void useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) override;
    void setTarget(const RenderTarget* target) override;
    void draw(const RenderDraw& draw) override;

    const GuiProgram& guiProgram() const { return guiProgram_; }

  private:
    struct StreamEntry {
        std::weak_ptr<const MeshDynamic> owner;
        std::unique_ptr<GpuStreamMesh> mesh;
        uint64_t revision = 0;
    };

    GpuStreamMesh* streamMeshFor(const MeshDynamic& mesh);

    GlTextureCache& textures_;
    GuiProgram guiProgram_;
    mat4 projection_;
    ivec2 windowSize_;
    std::unordered_map<const MeshDynamic*, StreamEntry> streamMeshes_;
};

}  // namespace engine::sdl
