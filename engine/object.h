#pragma once

#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/node.h"

namespace engine {

class Object;
using ObjectPtr = Ptr<Object>;

// A node with surfaces: each has a material, an intersection flag and an intersection mask.
// Surfaces come from the object's mesh.
class Object : public Node {
  public:
    static constexpr int kDefaultIntersectionMask = ~0;

    static ObjectPtr cast(const NodePtr& node) { return node.cast<Object>(); }

    const MeshPtr& getMesh() const { return mesh_; }
    int getNumSurfaces() const { return static_cast<int>(surfaces_.size()); }
    const std::string& getSurfaceName(int surface) const;
    int findSurface(const std::string& name) const;

    // Out-of-range surfaces are ignored; an empty material draws with the default look.
    void setMaterial(const MaterialPtr& material, int surface);
    // "*" means every surface.
    void setMaterial(const MaterialPtr& material, const char* surfaces);
    MaterialPtr getMaterial(int surface) const;
    void setIntersection(bool enabled, int surface);
    bool getIntersection(int surface) const;
    void setIntersectionMask(int mask, int surface);
    int getIntersectionMask(int surface) const;

    // Nearest hit of the segment p0-p1 (world space) on one surface, ignoring enable flags.
    bool getSurfaceIntersection(const vec3& p0, const vec3& p1, int surface, vec3& point, vec3& normal,
                                float& distance) const;

  protected:
    Object(TYPE type, MeshPtr mesh);
    // A mesh with one empty surface, for objects whose look is not triangles (text, particles).
    static MeshPtr singleSurfaceMesh(const char* name);
    void copyObjectStateTo(Object& copy) const;
    // Swaps the mesh; surface settings of surfaces that keep their name survive.
    void setMesh(MeshPtr mesh);

  private:
    struct SurfaceState {
        MaterialPtr material;
        bool intersection = true;
        int intersectionMask = kDefaultIntersectionMask;
    };

    bool hasSurface(int surface) const { return surface >= 0 && surface < getNumSurfaces(); }

    MeshPtr mesh_;
    std::vector<SurfaceState> surfaces_;
};

}  // namespace engine
