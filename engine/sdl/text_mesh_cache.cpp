/*
 * Lays out and uploads a text again only when its entry is out of date, using shared scratch
 * vectors.
 */
#include "engine/sdl/text_mesh_cache.h"

namespace engine::sdl {

const GpuMesh* TextMeshCache::meshFor(const std::shared_ptr<const void>& owner, const std::string& text) {
    Entry& entry = entries_[owner.get()];
    // The map key is a bare address that a later object may reuse, so the weak pointer must still
    // lead to this owner.
    const bool current = entry.mesh != nullptr && entry.owner.lock() == owner && entry.text == text;
    if (!current) {
        entry.owner = owner;
        entry.text = text;
        vertices_.clear();
        indices_.clear();
        atlas_.layout(text, vertices_, indices_);
        if (entry.mesh == nullptr) {
            entry.mesh = std::make_unique<GpuMesh>();
        }
        entry.mesh->upload(vertices_, indices_);
    }
    return entry.mesh->indexCount() > 0 ? entry.mesh.get() : nullptr;
}

void TextMeshCache::collect() {
    std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace engine::sdl
