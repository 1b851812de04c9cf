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
    // Frees the GL copies of dynamic meshes that were not drawn for a while.
    void collect();

    void applyState(const RenderState::Values& state) override;
    void setProjection(const mat4& projection) override { projection_ = projection; }
    void useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) override;
    void setTarget(const RenderTarget* target) override;
    void draw(const RenderDraw& draw) override;

    const GuiProgram& guiProgram() const { return guiProgram_; }

  private:
    // Dynamic meshes reach the device as plain pointers, so a copy is known by what it was
    // uploaded from, and dropped once unused for kUnusedFrames.
    struct StreamEntry {
        std::unique_ptr<GpuStreamMesh> mesh;
        uint64_t vertexRevision = 0;
        uint64_t indexRevision = 0;
        const void* vertexData = nullptr;
        const void* indexData = nullptr;
        size_t vertexBytes = 0;
        size_t indexCount = 0;
        long long lastUsedFrame = 0;
    };
    static constexpr long long kUnusedFrames = 120;

    GpuStreamMesh* streamMeshFor(const MeshDynamic& mesh);

    GlTextureCache& textures_;
    GuiProgram guiProgram_;
    mat4 projection_;
    ivec2 windowSize_;
    long long frame_ = 0;
    std::unordered_map<const MeshDynamic*, StreamEntry> streamMeshes_;
};

}  // namespace engine::sdl
