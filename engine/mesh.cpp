/*
 * Builds triangle surfaces from OBJ text or from simple shapes. The OBJ loader and the shape
 * builders all write vertices unshared, three per triangle, with indices that simply count up;
 * this allows a flat normal per face at the cost of repeated positions. Each finished surface goes
 * through addSurface(), which fills in the bounds and raises the revision. Meshes loaded by path
 * are shared through a cache on the main thread, so a change to one is seen by all its holders.
 */
#include "engine/mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/main_thread.h"
#include "engine/resource_cache.h"
#include "platform/regular_file.h"

namespace engine {
namespace {

// Mesh files are small text; anything larger is not one of ours.
constexpr size_t kMaxMeshFileBytes = 64 << 20;

// getSurface() returns a reference, so it needs an object that outlives the call for numbers out
// of range.
const Mesh::Surface kNoSurface;

ResourceCache<Mesh>& cache() {
    static ResourceCache<Mesh> meshes;
    return meshes;
}

void computeBounds(Mesh::Surface& surface) {
    if (surface.positions.empty()) {
        surface.boundMin = surface.boundMax = vec3();
        return;
    }
    // Starting from the first vertex, and not from zero, keeps the origin out of the box: a
    // surface whose vertices all lie near (5, 5, 5) gets a box near there.
    surface.boundMin = surface.boundMax = surface.positions.front();
    for (const vec3& p : surface.positions) {
        surface.boundMin = {std::min(surface.boundMin.x, p.x), std::min(surface.boundMin.y, p.y),
                            std::min(surface.boundMin.z, p.z)};
        surface.boundMax = {std::max(surface.boundMax.x, p.x), std::max(surface.boundMax.y, p.y),
                            std::max(surface.boundMax.z, p.z)};
    }
}

bool readText(const std::string& path, std::string& text) {
    // One byte past the limit tells a file that is too large from one that just fits.
    std::optional<std::string> read = RegularFile::read(path, kMaxMeshFileBytes + 1);
    if (!read || read->size() > kMaxMeshFileBytes) {
        return false;
    }
    text = std::move(*read);
    return true;
}

// Tells whether element `index` of `width` numbers lies wholly inside a flat array. With width 3
// and 9 values, index 2 needs (2 + 1) * 3 = 9 and passes, while index 3 needs 12 and fails.
// Negative indices, which the parser uses for absent normals and texture coordinates, fail as
// well.
template <class T>
bool inRange(int index, const std::vector<T>& values, size_t width) {
    return index >= 0 && (static_cast<size_t>(index) + 1) * width <= values.size();
}

// The normal follows the right-hand rule, so the corners must run counter-clockwise as seen from
// the side that is to face outward. Each index is taken before its position is pushed, and so
// names that very vertex.
void addTriangle(Mesh::Surface& surface, const vec3& a, const vec3& b, const vec3& c) {
    const vec3 normal = (b - a).cross(c - a).normalize();
    for (const vec3& p : {a, b, c}) {
        surface.indices.push_back(static_cast<unsigned int>(surface.positions.size()));
        surface.positions.push_back(p);
        surface.normals.push_back(normal);
    }
    surface.uvs.insert(surface.uvs.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1)});
}

// Splits along the a-c diagonal, so the four corners should lie in one plane and run around the
// outline in order. Both halves keep the winding of the quad.
void addQuad(Mesh::Surface& surface, const vec3& a, const vec3& b, const vec3& c, const vec3& d) {
    addTriangle(surface, a, b, c);
    addTriangle(surface, a, c, d);
}

}  // namespace

MeshPtr Mesh::create() {
    return makePtr<Mesh>();
}

MeshPtr Mesh::load(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    const std::string resolved = DataFolder::resolve(path);
    // The loader returns the mesh even when reading failed, so callers get an object and not an
    // empty handle.
    return cache().get(resolved, [&] {
        MeshPtr mesh = create();
        mesh->path_ = path;
        if (!mesh->loadObj(resolved)) {
            std::printf("Mesh: cannot load \"%s\"\n", resolved.c_str());
        }
        return mesh;
    });
}

void Mesh::clearCache() {
    cache().clear();
}

bool Mesh::loadObj(const std::string& path) {
    std::string text;
    if (!readText(path, text)) {
        return false;
    }
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    // The loops below take the indices in threes, so polygons with more corners must be split by
    // the parser.
    config.triangulate = true;
    // No material library: meshes take their materials from node files.
    if (!reader.ParseFromString(text, "", config)) {
        return false;
    }
    const tinyobj::attrib_t& attributes = reader.GetAttrib();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        Surface surface;
        surface.name = shape.name;
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            // A bad position index fails the load, since there is no point to draw; a bad or
            // absent normal or texture coordinate just gets a default value.
            if (!inRange(index.vertex_index, attributes.vertices, 3)) {
                return false;
            }
            const float* v = &attributes.vertices[static_cast<size_t>(index.vertex_index) * 3];
            surface.positions.emplace_back(v[0], v[1], v[2]);
            if (inRange(index.normal_index, attributes.normals, 3)) {
                const float* n = &attributes.normals[static_cast<size_t>(index.normal_index) * 3];
                surface.normals.emplace_back(n[0], n[1], n[2]);
            } else {
                surface.normals.emplace_back();
            }
            if (inRange(index.texcoord_index, attributes.texcoords, 2)) {
                const float* t = &attributes.texcoords[static_cast<size_t>(index.texcoord_index) * 2];
                surface.uvs.emplace_back(t[0], t[1]);
            } else {
                surface.uvs.emplace_back();
            }
            // Corners were unrolled above, so the index equals the number of corners so far: 0, 1,
            // 2 for the first triangle and 3, 4, 5 for the second.
            surface.indices.push_back(static_cast<unsigned int>(surface.indices.size()));
        }
        // Faces without normals get their flat face normal.
        for (size_t i = 0; i + 2 < surface.positions.size(); i += 3) {
            const vec3 face = (surface.positions[i + 1] - surface.positions[i])
                                  .cross(surface.positions[i + 2] - surface.positions[i])
                                  .normalize();
            for (size_t k = i; k < i + 3; ++k) {
                // A default vec3 marks a corner without a normal. Testing each corner lets a face
                // with some normals given keep those and fill in the rest.
                if (surface.normals[k] == vec3()) {
                    surface.normals[k] = face;
                }
            }
        }
        // A shape without faces, such as one made of lines, adds no surface, so surface numbers
        // can differ from the shape numbers in the file.
        if (!surface.indices.empty()) {
            addSurface(std::move(surface));
        }
    }
    return true;
}

const Mesh::Surface& Mesh::getSurface(int surface) const {
    return surface >= 0 && surface < getNumSurfaces() ? surfaces_[static_cast<size_t>(surface)] : kNoSurface;
}

// With duplicate names the lowest number wins.
int Mesh::findSurface(const std::string& name) const {
    for (int i = 0; i < getNumSurfaces(); ++i) {
        if (surfaces_[static_cast<size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

// Bounds are computed here, so whatever the caller put in boundMin and boundMax is overwritten.
// Growing the vector can move its elements, so references from an earlier getSurface() must not be
// used after this call.
int Mesh::addSurface(Surface surface) {
    computeBounds(surface);
    surfaces_.push_back(std::move(surface));
    ++revision_;
    return getNumSurfaces() - 1;
}

// Out-of-range counts are clamped rather than refused. Each slice gives two triangles per stack
// plus one for each cap, so 1 stack and 4 slices make 4 * (2 + 2) = 16 triangles, or 48 vertices.
int Mesh::addCylinderSurface(const std::string& name, float radius, float height, int stacks, int slices) {
    stacks = std::clamp(stacks, 1, 256);
    slices = std::clamp(slices, 3, 256);
    Surface surface;
    surface.name = name;
    // The modulo sends the last slice back to angle 0, so the closing edge has exactly the same
    // coordinates as the first one and no crack opens from rounding.
    auto ring = [&](int slice, float z) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice % slices) /
                            static_cast<float>(slices);
        return vec3(radius * std::cos(angle), radius * std::sin(angle), z);
    };
    const vec3 bottom(0, 0, 0);
    const vec3 top(0, 0, height);
    for (int slice = 0; slice < slices; ++slice) {
        for (int stack = 0; stack < stacks; ++stack) {
            const float z0 = height * static_cast<float>(stack) / static_cast<float>(stacks);
            const float z1 = height * static_cast<float>(stack + 1) / static_cast<float>(stacks);
            addQuad(surface, ring(slice, z0), ring(slice + 1, z0), ring(slice + 1, z1), ring(slice, z1));
        }
        addTriangle(surface, top, ring(slice, height), ring(slice + 1, height));
        // The ring points are swapped compared with the top cap, which turns this normal to -z for
        // a positive height.
        addTriangle(surface, bottom, ring(slice + 1, 0.0f), ring(slice, 0.0f));
    }
    return addSurface(std::move(surface));
}

int Mesh::addBoxSurface(const std::string& name, const vec3& size) {
    const vec3 h = size * 0.5f;
    Surface surface;
    surface.name = name;
    // Corners 0 to 3 run counter-clockwise around the lower face as seen from above, and corner i
    // + 4 lies straight above corner i. The quads below rely on this to face outward.
    const vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    addQuad(surface, c[0], c[3], c[2], c[1]);  // bottom, facing -z
    addQuad(surface, c[4], c[5], c[6], c[7]);  // top
    addQuad(surface, c[0], c[1], c[5], c[4]);  // -y
    addQuad(surface, c[1], c[2], c[6], c[5]);  // +x
    addQuad(surface, c[2], c[3], c[7], c[6]);  // +y
    addQuad(surface, c[3], c[0], c[4], c[7]);  // -x
    return addSurface(std::move(surface));
}

}  // namespace engine
