#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/scene_batcher.h"

namespace engine {
class Material;
class Mesh;
class Node;
class Object;
}  // namespace engine

namespace engine::sdl {

class GlTextureCache;
class GpuMesh;
class SceneRenderer;

// Turns the world's enabled objects into the renderer's surfaces: meshes (static, dynamic,
// water, skinned with their parts posed), text and volume boxes, each with the look of its
// surface's material.
class SceneCollector {
  public:
    explicit SceneCollector(GlTextureCache& textures);

    void collect(SceneRenderer& scene);

  private:
    // A mesh on the GPU with the index range and bounding sphere of each surface.
    struct SurfaceRange {
        int first = 0;
        int count = 0;
        vec3 centre;
        float radius = 0.0f;
    };
    struct MeshRanges {
        const GpuMesh* mesh = nullptr;
        std::vector<SurfaceRange> surfaces;
    };

    // How a material draws on one kind of object. Its address is the batch key, so it stays
    // put across frames while the material is in use; the look is resolved anew each frame.
    enum class Use { Solid, Water, Volume };
    struct LookKey {
        const Material* material;
        Use use;
        bool operator==(const LookKey&) const = default;
    };
    struct LookKeyHash {
        size_t operator()(const LookKey& key) const;
    };
    struct Look {
        std::optional<SurfaceLook> look;  // empty: draws nothing
        long long frame = -1;
    };

    void addObject(SceneRenderer& scene, Object& object, const std::shared_ptr<Node>& owner);
    void addMeshSurfaces(SceneRenderer& scene, Object& object, const mat4& world);
    const MeshRanges& rangesOf(SceneRenderer& scene, const std::shared_ptr<Mesh>& mesh);
    const Look& lookOf(const Material* material, Use use);
    SurfaceLook resolve(const Material* material, Use use);

    GlTextureCache& textures_;
    std::shared_ptr<Mesh> unitBox_;
    long long frame_ = 0;
    // Rebuilt each frame: thousands of objects share a handful of meshes.
    std::unordered_map<const Mesh*, MeshRanges> ranges_;
    std::unordered_map<LookKey, Look, LookKeyHash> looks_;
};

}  // namespace engine::sdl
