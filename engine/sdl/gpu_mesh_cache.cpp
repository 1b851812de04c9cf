/*
 * Looks up or rebuilds the GPU copy of an owner's geometry.
 */
#include "engine/sdl/gpu_mesh_cache.h"

namespace engine::sdl {

const GpuMesh* GpuMeshCache::meshFor(const std::shared_ptr<const void>& owner, uint64_t revision,
                                     const Builder& build) {
    Entry& entry = entries_[owner.get()];
    // A new object at a recycled address is not the old one.
    const bool current = entry.mesh != nullptr && entry.revision == revision && entry.owner.lock() == owner;
    if (!current) {
        entry.owner = owner;
        entry.revision = revision;
        geometry_.clear();
        build(geometry_);
        if (entry.mesh == nullptr) {
            entry.mesh = std::make_unique<GpuMesh>();
        }
        // Passed as a copy, so `geometry_` remains available as scratch space for the next build.
        entry.mesh->upload(geometry_);
    }
    // An empty result keeps its entry, so `build` is not run again until the revision or owner
    // changes.
    return entry.mesh->indexCount() > 0 ? entry.mesh.get() : nullptr;
}

void GpuMeshCache::collect() {
    std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace engine::sdl
