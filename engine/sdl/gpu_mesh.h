#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/mesh_geometry.h"

namespace engine::sdl {

// Geometry in GPU buffers: one VAO, vertex buffer and 32-bit index buffer. Surfaces are index
// ranges of it, drawn instanced. The geometry stays on the CPU side too, so that instances of
// a small surface can be moved into place there (see BakedInstances).
class GpuMesh {
  public:
    GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // Taken by value: a caller that builds the geometry for this mesh alone moves it in.
    void upload(MeshGeometry geometry);
    int indexCount() const { return static_cast<int>(geometry_.indices.size()); }
    const std::vector<SurfaceShape>& surfaces() const { return geometry_.surfaces; }
    const MeshGeometry& geometry() const { return geometry_; }

    // Binds the vertex array, which then takes the instance attributes of the next draw.
    void bind() const;
    // Draws indices [first, first + count) `instances` times; bind() first.
    void drawInstanced(int first, int count, int instances) const;

  private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    MeshGeometry geometry_;
};

}  // namespace engine::sdl
