/*
 * Looks each vertex up by its raw bytes and appends it to the caller's vector only when it is new.
 */
#include "engine/sdl/vertex_welder.h"

#include <cstring>

namespace engine::sdl {

namespace {

constexpr size_t kFloats = sizeof(SceneVertex) / sizeof(float);
static_assert(sizeof(SceneVertex) == kFloats * sizeof(float), "a vertex is plain floats");

}  // namespace

size_t VertexWelder::Hash::operator()(const SceneVertex& vertex) const {
    uint32_t words[kFloats];
    std::memcpy(words, &vertex, sizeof(words));
    size_t hash = 0;
    for (const uint32_t word : words) {
        hash = hash * 1000003u ^ word;
    }
    return hash;
}

bool VertexWelder::Equal::operator()(const SceneVertex& a, const SceneVertex& b) const {
    // Bitwise, so 0.0 and -0.0 stay apart while identical NaNs match, in step with the hash.
    return std::memcmp(&a, &b, sizeof(SceneVertex)) == 0;
}

uint32_t VertexWelder::add(const SceneVertex& vertex) {
    // The size before the append is the new vertex's index.
    const auto [found, inserted] = indices_.try_emplace(vertex, static_cast<uint32_t>(vertices_.size()));
    if (inserted) {
        vertices_.push_back(vertex);
    }
    return found->second;
}

}  // namespace engine::sdl
