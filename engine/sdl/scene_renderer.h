#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ivec2.h"
#include "engine/mat4.h"
#include "engine/render_preset.h"
#include "engine/sdl/frame_phases.h"
#include "engine/sdl/frame_target.h"
#include "engine/sdl/glyph_atlas.h"
#include "engine/sdl/gpu_mesh_cache.h"
#include "engine/sdl/particle_renderer.h"
#include "engine/sdl/instance_batch.h"
#include "engine/sdl/render_shortcuts.h"
#include "engine/sdl/scene_batcher.h"
#include "engine/sdl/scene_program.h"
#include "engine/sdl/view_frustum.h"
#include "engine/sdl/volume_renderer.h"

namespace engine::sdl {

// Draws one frame of the scene: batches kept across frames and surfaces of this frame are
// handed over between beginFrame() and finishFrame(), then drawn by mesh and material into
// the frame target, which ends on the window's framebuffer.
class SceneRenderer {
  public:
    // `fontPath` is the face text objects are drawn with.
    bool build(const std::string& fontPath);
    const std::string& error() const { return error_; }

    void beginFrame(ivec2 windowSize, const RenderPreset::Values& settings);
    // `view` is the camera's inverse world transform; `projection` is built for aspect 1
    // and gets the window's aspect here.
    void setCamera(const mat4& view, const mat4& projection, const vec3& cameraPosition);

    GpuMeshCache& meshes() { return meshes_; }
    // Drawn after the surfaces: volumes, then particles.
    ParticleRenderer& particles() { return particles_; }
    VolumeRenderer& volumes() { return volumes_; }
    // Whether a bounding sphere (world space) may show in this frame's view.
    bool isVisible(const vec3& centre, float radius) const {
        return frustum_.intersectsSphere(centre, radius);
    }
    const vec3& cameraPosition() const { return cameraPosition_; }
    // A batch kept by its owner, to be drawn this frame.
    void addBatch(const InstanceBatch& batch) { keptBatches_.push_back(&batch); }
    // A surface of this frame only; `shape` belongs to `mesh`.
    void addSurface(const GpuMesh* mesh, const SurfaceShape& shape, const void* materialKey,
                    const SurfaceLook& look, const mat4& world);
    // Text in the owner's local x/y plane, one unit per em, wrapped at `wrapEms` when above 0.
    void addText(const std::shared_ptr<const void>& owner, const std::string& text, const SurfaceLook& look,
                 const mat4& world, float wrapEms = 0.0f);

    void finishFrame(GLuint whiteTexture);

    int lastDrawCalls() const { return tally_.drawCalls; }
    int lastInstances() const { return tally_.instances; }
    const DrawTally& lastTally() const { return tally_; }

    const RenderShortcuts& shortcuts() const { return shortcuts_; }
    void setShortcuts(const RenderShortcuts& shortcuts) { shortcuts_ = shortcuts; }
    FramePhases& phases() { return phases_; }

  private:
    // Flushes what was sent once enough triangles have gathered since the last flush.
    void handOffIfDue();
    SceneProgram program_;
    SceneBatcher batcher_;
    ParticleRenderer particles_;
    VolumeRenderer volumes_;
    std::vector<const InstanceBatch*> keptBatches_;
    RenderShortcuts shortcuts_;
    FramePhases phases_;
    DrawTally tally_;
    // The triangles of this frame sent before its last flush.
    long long trianglesHandedOff_ = 0;
    FrameTarget target_;
    GlyphAtlas glyphs_;
    GpuMeshCache meshes_;
    GpuMeshCache texts_;
    RenderPreset::Values settings_;
    ivec2 sceneSize_;
    mat4 view_;
    mat4 projection_;
    vec3 cameraPosition_;
    ViewFrustum frustum_;
    std::string error_;
};

}  // namespace engine::sdl
