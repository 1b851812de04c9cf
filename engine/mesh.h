#pragma once

#include <string>
#include <vector>

#include "engine/engine_object.h"
#include "engine/ptr.h"
#include "engine/vec2.h"
#include "engine/vec3.h"

namespace engine {

// Triangle geometry in named surfaces. Mesh files (".mesh") are Wavefront OBJ text; each OBJ
// object or group becomes one surface.
class Mesh : public EngineObject {
  public:
    struct Surface {
        std::string name;
        std::vector<vec3> positions;
        std::vector<vec3> normals;
        std::vector<vec2> uvs;
        std::vector<unsigned int> indices;  // three per triangle
        vec3 boundMin;
        vec3 boundMax;
    };

    static Ptr<Mesh> create();
    // The mesh of a file, shared by everyone who loads the same path. A missing or broken file
    // gives an empty mesh and one warning line.
    static Ptr<Mesh> load(const std::string& path);
    // Drops the shared file meshes (tests that rewrite files).
    static void clearCache();

    int getNumSurfaces() const { return static_cast<int>(surfaces_.size()); }
    // Out of range: an empty surface.
    const Surface& getSurface(int surface) const;
    const std::string& getSurfaceName(int surface) const { return getSurface(surface).name; }
    int findSurface(const std::string& name) const;
    const std::string& getPath() const { return path_; }

    // Adds a surface from triangles; returns its number.
    int addSurface(Surface surface);
    // A closed cylinder about the z axis, its base at z = 0; returns the surface number.
    int addCylinderSurface(const std::string& name, float radius, float height, int stacks, int slices);
    // An axis-aligned box of `size` centred on the origin; returns the surface number.
    int addBoxSurface(const std::string& name, const vec3& size);

    // Grows whenever the geometry changes, so renderers know when to upload again.
    int getRevision() const { return revision_; }

  private:
    bool loadObj(const std::string& path);

    std::vector<Surface> surfaces_;
    std::string path_;
    int revision_ = 0;
};

using MeshPtr = Ptr<Mesh>;

}  // namespace engine
