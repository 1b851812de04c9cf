#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/sdl/mesh_geometry.h"

namespace engine::sdl {

// Gives equal vertices one index, so a corner shared by several triangles is shaded once.
// Vertices are equal when every float matches bit for bit.
class VertexWelder {
  public:
    explicit VertexWelder(std::vector<SceneVertex>& vertices) : vertices_(vertices) {}

    uint32_t add(const SceneVertex& vertex);

  private:
    struct Hash {
        size_t operator()(const SceneVertex& vertex) const;
    };
    struct Equal {
        bool operator()(const SceneVertex& a, const SceneVertex& b) const;
    };

    std::vector<SceneVertex>& vertices_;
    std::unordered_map<SceneVertex, uint32_t, Hash, Equal> indices_;
};

}  // namespace engine::sdl
