/*
 * Keeps an object's mesh together with one state record per surface (material, intersection flag
 * and mask), and tests segments against the mesh's triangles. surfaces_ runs parallel to the
 * mesh's surface list, so setMesh() replaces both together. The per-surface setters ignore deleted
 * objects and surface numbers that do not exist, while the getters answer those numbers with
 * neutral values.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bound_box.h"
#include "engine/node_bounds.h"
#include "engine/scene_changes.h"

namespace engine {
namespace {

// getSurfaceName() returns a reference, so the name for a missing surface has to outlive the call.
const std::string kNoName;

// Moeller-Trumbore, both faces; t along the segment in [0, 1].
bool segmentMeetsTriangle(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b,
                          const vec3& c, float& t) {
    const vec3 edge1 = b - a;
    const vec3 edge2 = c - a;
    const vec3 p = direction.cross(edge2);
    const float determinant = edge1.dot(p);
    // Near zero the segment runs parallel to the triangle's plane or the triangle has no area, and
    // the division below would give no usable result.
    if (std::fabs(determinant) < 1e-12f) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const vec3 s = origin - a;
    const float u = s.dot(p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const vec3 q = s.cross(edge1);
    const float v = direction.dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    t = edge2.dot(q) * inverse;
    return t >= 0.0f && t <= 1.0f;
}

}  // namespace

Object::Object(TYPE type, MeshPtr mesh) : Node(type) {
    setMesh(std::move(mesh));
}

MeshPtr Object::singleSurfaceMesh(const char* name) {
    MeshPtr mesh = Mesh::create();
    Mesh::Surface surface;
    surface.name = name;
    mesh->addSurface(std::move(surface));
    return mesh;
}

// Surface states follow their names into the new mesh: if "glass" moves from surface 2 to 0, its
// material and flags go with it, while a name the old mesh lacked starts with defaults. A null
// mesh is replaced by a new empty one, so mesh_ can be used without a check.
void Object::setMesh(MeshPtr mesh) {
    std::vector<SurfaceState> kept(static_cast<size_t>(mesh ? mesh->getNumSurfaces() : 0));
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        const int before = mesh_ ? mesh_->findSurface(mesh->getSurfaceName(i)) : -1;
        if (before >= 0 && before < getNumSurfaces()) {
            kept[static_cast<size_t>(i)] = surfaces_[static_cast<size_t>(before)];
        }
    }
    mesh_ = mesh ? std::move(mesh) : Mesh::create();
    surfaces_ = std::move(kept);
    SceneChanges::noteStructure(*this);
    NodeBounds::noteChanged(*this, true);
}

const std::string& Object::getSurfaceName(int surface) const {
    return hasSurface(surface) ? mesh_->getSurfaceName(surface) : kNoName;
}

int Object::findSurface(const std::string& name) const {
    return mesh_->findSurface(name);
}

void Object::setMaterial(const MaterialPtr& material, int surface) {
    // Setting the same material again is not reported as a structure change.
    if (!isDeleted() && hasSurface(surface) && !(surfaces_[static_cast<size_t>(surface)].material == material)) {
        surfaces_[static_cast<size_t>(surface)].material = material;
        SceneChanges::noteStructure(*this);
    }
}

void Object::setMaterial(const MaterialPtr& material, const char* surfaces) {
    if (surfaces != nullptr && std::strcmp(surfaces, "*") == 0) {
        for (int i = 0; i < getNumSurfaces(); ++i) {
            setMaterial(material, i);
        }
    } else if (surfaces != nullptr) {
        // A name that is not found needs no check here, as the numbered overload ignores it.
        setMaterial(material, findSurface(surfaces));
    }
}

MaterialPtr Object::getMaterial(int surface) const {
    return hasSurface(surface) ? surfaces_[static_cast<size_t>(surface)].material : MaterialPtr();
}

// NodeBounds needs no report, because its boxes cover a surface whatever its flag says.
void Object::setIntersection(bool enabled, int surface) {
    if (!isDeleted() && hasSurface(surface)) {
        surfaces_[static_cast<size_t>(surface)].intersection = enabled;
    }
}

bool Object::getIntersection(int surface) const {
    return hasSurface(surface) && surfaces_[static_cast<size_t>(surface)].intersection;
}

void Object::setIntersectionMask(int mask, int surface) {
    if (!isDeleted() && hasSurface(surface)) {
        surfaces_[static_cast<size_t>(surface)].intersectionMask = mask;
    }
}

int Object::getIntersectionMask(int surface) const {
    return hasSurface(surface) ? surfaces_[static_cast<size_t>(surface)].intersectionMask : 0;
}

// Tests in the mesh's own frame, so one segment is transformed instead of all triangles. The
// outputs are written only on a hit. The surface's intersection flag and mask are not consulted
// here.
bool Object::getSurfaceIntersection(const vec3& p0, const vec3& p1, int surface, vec3& point, vec3& normal,
                                    float& distance) const {
    if (!hasSurface(surface)) {
        return false;
    }
    const Mesh::Surface& geometry = mesh_->getSurface(surface);
    if (geometry.indices.size() < 3) {
        return false;
    }
    const mat4& world = getWorldTransform();
    const mat4 toLocal = world.inverseAffine();
    const vec3 origin = toLocal.transformPoint(p0);
    const vec3 direction = toLocal.transformPoint(p1) - origin;
    float enter = 0.0f;
    if (!segmentMeetsBox(origin, direction, geometry.boundMin, geometry.boundMax, enter)) {
        return false;
    }
    // Lies beyond the largest valid t of 1, so it stands for no hit until a triangle is met.
    float nearest = 2.0f;
    vec3 localNormal;
    const auto& positions = geometry.positions;
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const vec3& a = positions[geometry.indices[i]];
        const vec3& b = positions[geometry.indices[i + 1]];
        const vec3& c = positions[geometry.indices[i + 2]];
        float t = 0.0f;
        if (segmentMeetsTriangle(origin, direction, a, b, c, t) && t < nearest) {
            nearest = t;
            localNormal = (b - a).cross(c - a);
        }
    }
    if (nearest > 1.0f) {
        return false;
    }
    // An affine transform keeps fractions along a segment, so the local t gives the right world
    // point.
    point = world.transformPoint(origin + direction * nearest);
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    normal =
        vec3(toLocal(0, 0) * localNormal.x + toLocal(1, 0) * localNormal.y + toLocal(2, 0) * localNormal.z,
             toLocal(0, 1) * localNormal.x + toLocal(1, 1) * localNormal.y + toLocal(2, 1) * localNormal.z,
             toLocal(0, 2) * localNormal.x + toLocal(1, 2) * localNormal.y + toLocal(2, 2) * localNormal.z)
            .normalize();
    // Both faces count as hits, so the normal is turned towards p0: a segment along (0, 0, -1) and
    // a normal of (0, 0, -1) give a positive dot product, and the normal becomes (0, 0, 1).
    if (normal.dot(p1 - p0) > 0.0f) {
        normal = -normal;
    }
    // Measured between world points, since a length in the local frame would be off by the
    // object's scale.
    distance = (point - p0).length();
    return true;
}

// Copies the mesh handle rather than the geometry; surfaces_ has to come along so that it still
// matches the mesh surface by surface.
void Object::copyObjectStateTo(Object& copy) const {
    copyNodeStateTo(copy);
    copy.mesh_ = mesh_;
    copy.surfaces_ = surfaces_;
}

}  // namespace engine
