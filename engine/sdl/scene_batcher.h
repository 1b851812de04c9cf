#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/gpu_mesh.h"
#include "engine/sdl/instance_batch.h"
#include "engine/sdl/instance_buffer.h"
#include "engine/sdl/scene_program.h"
#include "engine/sdl/surface_drawing.h"

namespace engine::sdl {

// Collects the surfaces that are drawn anew every frame (transparent ones, posed and text
// objects) and draws every group that shares a mesh range and a material with one instanced
// call: opaque groups near to far, transparent ones far to near.
class SceneBatcher {
  public:
    // `materialKey` identifies the material; surfaces with equal keys share `look`. `shape`
    // belongs to `mesh`.
    void add(const GpuMesh* mesh, const SurfaceShape& shape, const void* materialKey, const SurfaceLook& look,
             const mat4& world);

    // Orders and uploads what was added since the last frame.
    void prepare(const vec3& cameraPosition);
    void drawOpaque(SceneProgram& program, const BatchView& view, DrawTally& tally) const;
    // Draws the transparent groups, then starts the next frame's collection.
    void drawTransparent(SceneProgram& program, const BatchView& view, DrawTally& tally);

  private:
    struct Key {
        const GpuMesh* mesh;
        int firstIndex;
        int indexCount;
        const void* material;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Batch {
        Key key;
        const SurfaceShape* shape;
        SurfaceLook look;
        std::vector<mat4> worlds;
        int instanceBase = 0;
        float farthest = 0.0f;  // squared distance, for ordering transparent batches
    };

    void drawBatch(SceneProgram& program, const Batch& batch, const BatchView& view,
                   DrawTally& tally) const;
    void forgetUnusedBatches();

    std::vector<Batch> batches_;
    std::unordered_map<Key, size_t, KeyHash> index_;
    std::vector<size_t> transparentOrder_;
    std::vector<std::pair<float, size_t>> depthOrder_;
    InstanceBuffer instances_;
};

}  // namespace engine::sdl
