/*
 * Builds the arrays surface by surface: the triangles are checked, numbered by position to test
 * whether they close, sorted by side if they form a box, and then appended as vertices and
 * indices. The shape measured on the way records where the surface's indices lie. One welder
 * serves the whole mesh, so equal corners of different surfaces can share a vertex too.
 */
#include "engine/sdl/mesh_upload.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "engine/mesh.h"
#include "engine/sdl/surface_analysis.h"
#include "engine/sdl/vertex_welder.h"

namespace engine::sdl {

namespace {

// Hashes the coordinates' raw bits, so vec3 must begin with three packed 32-bit floats.
struct PositionHash {
    size_t operator()(const vec3& p) const {
        uint32_t words[3];
        std::memcpy(words, &p, sizeof(words));
        return (static_cast<size_t>(words[0]) * 73856093u) ^ (static_cast<size_t>(words[1]) * 19349663u) ^
               (static_cast<size_t>(words[2]) * 83492791u);
    }
};

// The surface's triangles with corners checked (an index past the surface's vertices would read
// another surface's; it becomes corner 0), as numbers into the surface's vertices.
std::vector<uint32_t> checkedTriangles(const Mesh::Surface& surface) {
    // An incomplete last triangle is dropped: 8 indices give 6. Testing i + 2 against the size,
    // not i against size - 2, keeps the unsigned arithmetic from wrapping on a short list.
    std::vector<uint32_t> triangles;
    triangles.reserve(surface.indices.size() / 3 * 3);
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const unsigned int index = surface.indices[i + k];
            triangles.push_back(index < surface.positions.size() ? index : 0);
        }
    }
    return triangles;
}

// Corners at one position get one number, for the topology checks.
std::vector<uint32_t> byPosition(const Mesh::Surface& surface, const std::vector<uint32_t>& triangles,
                                 std::vector<vec3>& positions) {
    // A number is an index into `positions`, given in order of first appearance. A cube with 24
    // vertices, four per side, comes down to 8 numbers, so the triangles on both sides of an edge
    // name the same two corners although their normals differ.
    std::unordered_map<vec3, uint32_t, PositionHash> numbers;
    std::vector<uint32_t> result;
    result.reserve(triangles.size());
    for (const uint32_t corner : triangles) {
        const vec3& p = surface.positions[corner];
        const auto [found, inserted] = numbers.try_emplace(p, static_cast<uint32_t>(positions.size()));
        if (inserted) {
            positions.push_back(p);
        }
        result.push_back(found->second);
    }
    return result;
}

// A surface without normals gets +z at every corner and therefore counts as flat in
// hasFlatNormals.
vec3 normalOf(const Mesh::Surface& surface, uint32_t corner) {
    return corner < surface.normals.size() ? surface.normals[corner] : vec3(0.0f, 0.0f, 1.0f);
}

bool hasFlatNormals(const Mesh::Surface& surface, const std::vector<uint32_t>& triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const vec3 first = normalOf(surface, triangles[t]);
        if (normalOf(surface, triangles[t + 1]) != first || normalOf(surface, triangles[t + 2]) != first) {
            return false;
        }
    }
    return true;
}

SceneVertex vertexOf(const Mesh::Surface& surface, uint32_t corner) {
    const vec3& p = surface.positions[corner];
    const vec3 n = normalOf(surface, corner);
    const vec2 uv = corner < surface.uvs.size() ? surface.uvs[corner] : vec2();
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
}

void appendSurface(const Mesh::Surface& surface, bool weldCorners, MeshGeometry& geometry,
                   VertexWelder& welder) {
    SurfaceShape shape;
    shape.range.first = static_cast<int>(geometry.indices.size());
    const vec3 centre = (surface.boundMin + surface.boundMax) * 0.5f;
    shape.centre = centre;
    // Half the diagonal of the bounding box, so the sphere holds the whole box: about 1.73 for a
    // box 2 units wide each way.
    shape.radius = (surface.boundMax - centre).length();

    const std::vector<uint32_t> triangles = checkedTriangles(surface);
    std::vector<vec3> positions;
    const std::vector<uint32_t> corners = byPosition(surface, triangles, positions);
    shape.closed = isClosedOutward(positions, corners);
    shape.flatNormals = hasFlatNormals(surface, triangles);

    const size_t count = triangles.size() / 3;
    // Whole triangles are reordered through this list, which stays 0, 1, 2... unless the surface
    // is a box.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (shape.closed) {
        const std::vector<int> sides = boxSideOfEachTriangle(positions, corners, surface.boundMin, surface.boundMax);
        if (!sides.empty()) {
            // Sorting by side makes each side one contiguous index range. With first at 36 and two
            // triangles per side, side 0 gets {36, 6}, side 1 {42, 6} and so on. The stable sort
            // keeps the mesh's own order within a side.
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sides[a] < sides[b]; });
            shape.isBox = true;
            shape.box.centre = centre;
            shape.box.half = surface.boundMax - centre;
            int first = shape.range.first;
            for (int side = 0; side < 6; ++side) {
                const int triangleCount = static_cast<int>(std::count(sides.begin(), sides.end(), side));
                shape.box.sides[static_cast<size_t>(side)] = {first, triangleCount * 3};
                first += triangleCount * 3;
            }
        }
    }

    // Taken before this surface's vertices are appended, since its corner numbers start at 0: with
    // 100 vertices already there, corner 5 becomes index 105. The welder's numbers already count
    // from the start of the array and need no base.
    const auto base = static_cast<uint32_t>(geometry.vertices.size());
    if (!weldCorners) {
        for (uint32_t corner = 0; corner < surface.positions.size(); ++corner) {
            geometry.vertices.push_back(vertexOf(surface, corner));
        }
    }
    for (const size_t t : order) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t corner = triangles[t * 3 + k];
            geometry.indices.push_back(weldCorners ? welder.add(vertexOf(surface, corner))
                                                   : base + corner);
        }
    }
    shape.range.count = static_cast<int>(geometry.indices.size()) - shape.range.first;
    geometry.surfaces.push_back(shape);
}

}  // namespace

void buildMeshGeometry(const Mesh& mesh, bool weldCorners, MeshGeometry& geometry) {
    // Emptied before the welder takes hold of the vertex array, so a reused geometry leaves
    // nothing behind.
    geometry.clear();
    VertexWelder welder(geometry.vertices);
    for (int s = 0; s < mesh.getNumSurfaces(); ++s) {
        appendSurface(mesh.getSurface(s), weldCorners, geometry, welder);
    }
}

}  // namespace engine::sdl
