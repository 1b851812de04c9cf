#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/sdl/gpu_mesh.h"

namespace engine::sdl {

// GPU copies of engine geometry, one per owning object, rebuilt when the owner's revision
// moves. Copies whose owner is gone are freed by collect().
class GpuMeshCache {
  public:
    using Builder = std::function<void(MeshGeometry&)>;

    // The copy for `owner` at `revision`; `build` fills the geometry when a new one is needed.
    // Null when the geometry is empty.
    const GpuMesh* meshFor(const std::shared_ptr<const void>& owner, uint64_t revision, const Builder& build);
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        uint64_t revision = 0;
        std::unique_ptr<GpuMesh> mesh;
    };

    std::unordered_map<const void*, Entry> entries_;
    MeshGeometry geometry_;
};

}  // namespace engine::sdl
