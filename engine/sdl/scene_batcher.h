#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/gpu_mesh.h"
#include "engine/sdl/instance_buffer.h"
#include "engine/sdl/scene_program.h"
#include "engine/vec4.h"

namespace engine::sdl {

// How one surface looks, resolved from its engine material.
struct SurfaceLook {
    vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    GLuint texture = 0;  // 0: plain colour
    bool transparent = false;
    bool lit = true;
};

// Collects the surfaces of a frame and draws every group that shares a mesh range and a
// material with one instanced call: opaque groups first, then transparent ones far to near.
class SceneBatcher {
  public:
    // `materialKey` identifies the material; surfaces with equal keys share `look`.
    void add(const GpuMesh* mesh, int firstIndex, int indexCount, const void* materialKey,
             const SurfaceLook& look, const mat4& world);

    // Draws everything added since the last draw and starts the next frame's collection.
    void draw(const SceneProgram& program, const vec3& cameraPosition, GLuint whiteTexture);

    int lastDrawCalls() const { return lastDrawCalls_; }
    int lastInstances() const { return lastInstances_; }

  private:
    struct Key {
        const GpuMesh* mesh;
        int firstIndex;
        int indexCount;
        const void* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Batch {
        Key key;
        SurfaceLook look;
        std::vector<mat4> worlds;
        int instanceBase = 0;
        float farthest = 0.0f;  // squared distance, for ordering transparent batches
    };

    void drawBatch(const SceneProgram& program, const Batch& batch, GLuint whiteTexture);
    void forgetUnusedBatches();

    std::vector<Batch> batches_;
    std::unordered_map<Key, size_t, KeyHash> index_;
    std::vector<size_t> transparentOrder_;
    std::vector<std::pair<float, size_t>> depthOrder_;
    std::vector<mat4> sortedWorlds_;
    InstanceBuffer instances_;
    int lastDrawCalls_ = 0;
    int lastInstances_ = 0;
};

}  // namespace engine::sdl
