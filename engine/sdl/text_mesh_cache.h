#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/sdl/glyph_atlas.h"
#include "engine/sdl/gpu_mesh.h"

namespace engine::sdl {

// The glyph quads of each text object, rebuilt only when its text changes. Meshes of
// objects that are gone are freed by collect().
class TextMeshCache {
  public:
    explicit TextMeshCache(const GlyphAtlas& atlas) : atlas_(atlas) {}

    // Null when the text has no drawable glyph.
    const GpuMesh* meshFor(const std::shared_ptr<const void>& owner, const std::string& text);
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        std::string text;
        std::unique_ptr<GpuMesh> mesh;
    };

    const GlyphAtlas& atlas_;
    std::unordered_map<const void*, Entry> entries_;
    std::vector<SceneVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::sdl
