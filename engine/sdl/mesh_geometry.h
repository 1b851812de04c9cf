#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/vec3.h"

namespace engine::sdl {

// The vertex every scene mesh is uploaded as.
struct SceneVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct IndexRange {
    int first = 0;
    int count = 0;
};

// A surface whose triangles fill the six sides of its bounding box exactly, ordered by side:
// -x, +x, -y, +y, -z, +z (side s faces axis s / 2, negative for even s).
struct BoxSides {
    vec3 centre;
    vec3 half;
    std::array<IndexRange, 6> sides;
};

// One surface of an uploaded mesh: its index range and what the renderer may assume of it.
struct SurfaceShape {
    IndexRange range;
    vec3 centre;
    float radius = 0.0f;
    // Every edge is shared by exactly two triangles, once in each direction, and the enclosed
    // volume is positive: no back face can show from outside.
    bool closed = false;
    // Each triangle's corners share one normal, so lighting a corner lights its whole triangle.
    bool flatNormals = false;
    bool isBox = false;
    BoxSides box;
};

// What one mesh is uploaded as: the vertices and indices of all surfaces in one pair of
// buffers, and each surface's shape.
struct MeshGeometry {
    std::vector<SceneVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SurfaceShape> surfaces;

    void clear() {
        vertices.clear();
        indices.clear();
        surfaces.clear();
    }
};

}  // namespace engine::sdl
