#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/mesh_geometry.h"

namespace engine::sdl {

// Geometry in GPU buffers: one VAO, vertex buffer and 32-bit index buffer. Surfaces are index
// ranges of it, drawn instanced; their shapes stay on the CPU side.
class GpuMesh {
  public:
    GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void upload(const MeshGeometry& geometry);
    int indexCount() const { return indexCount_; }
    const std::vector<SurfaceShape>& surfaces() const { return surfaces_; }

    // Binds the vertex array, which then takes the instance attributes of the next draw.
    void bind() const;
    // Draws indices [first, first + count) `instances` times; bind() first.
    void drawInstanced(int first, int count, int instances) const;

  private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCount_ = 0;
    std::vector<SurfaceShape> surfaces_;
};

}  // namespace engine::sdl
