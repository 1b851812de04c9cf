#include "engine/sdl/baked_instances.h"

#include <unordered_map>
#include <utility>

namespace engine::sdl {

namespace {

// The corners `range` uses, each once in the order first met, and its triangles as numbers into
// that list.
struct RangeCorners {
    std::vector<uint32_t> corners;
    std::vector<uint32_t> triangles;

    RangeCorners(const MeshGeometry& geometry, const IndexRange& range) {
        std::unordered_map<uint32_t, uint32_t> numbers;
        triangles.reserve(static_cast<size_t>(range.count));
        for (int i = range.first; i < range.first + range.count; ++i) {
            const uint32_t corner = geometry.indices[static_cast<size_t>(i)];
            const auto [found, inserted] = numbers.try_emplace(corner, static_cast<uint32_t>(corners.size()));
            if (inserted) {
                corners.push_back(corner);
            }
            triangles.push_back(found->second);
        }
    }
};

}  // namespace

int BakedInstances::cornersOf(const MeshGeometry& geometry, const IndexRange& range) {
    return static_cast<int>(RangeCorners(geometry, range).corners.size());
}

void BakedInstances::bake(const MeshGeometry& source, const IndexRange& range, const std::vector<mat4>& matrices) {
    const RangeCorners shape(source, range);
    MeshGeometry copies;
    copies.vertices.reserve(shape.corners.size() * matrices.size());
    copies.indices.reserve(shape.triangles.size() * matrices.size());
    for (const mat4& matrix : matrices) {
        const auto first = static_cast<uint32_t>(copies.vertices.size());
        for (const uint32_t corner : shape.corners) {
            const SceneVertex& from = source.vertices[corner];
            // The normal goes through the matrix as the shader takes it through an instance's
            // (its linear part, not normalised), so the light is the same.
            const vec3 position = matrix.transformPoint({from.position[0], from.position[1], from.position[2]});
            const vec3 normal = matrix.transformVector({from.normal[0], from.normal[1], from.normal[2]});
            copies.vertices.push_back(
                {{position.x, position.y, position.z}, {normal.x, normal.y, normal.z}, {from.uv[0], from.uv[1]}});
        }
        for (const uint32_t corner : shape.triangles) {
            copies.indices.push_back(first + corner);
        }
    }
    mesh_.upload(std::move(copies));
}

void BakedInstances::bind(GLuint instanceLocation) const {
    mesh_.bind();
    // The instance attributes have no array in this vertex array, so every vertex reads these.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttrib4f(instanceLocation + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f,
                         column == 2 ? 1.0f : 0.0f, column == 3 ? 1.0f : 0.0f);
    }
}

}  // namespace engine::sdl
