#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>

namespace engine::sdl {

// The vertex every scene mesh is uploaded as.
struct SceneVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Geometry in GPU buffers: one VAO, vertex buffer and 32-bit index buffer. Surfaces are index
// ranges of it, drawn instanced.
class GpuMesh {
  public:
    GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void upload(std::span<const SceneVertex> vertices, std::span<const uint32_t> indices);
    int indexCount() const { return indexCount_; }

    // Binds the vertex array, which then takes the instance attributes of the next draw.
    void bind() const;
    // Draws indices [first, first + count) `instances` times; bind() first.
    void drawInstanced(int first, int count, int instances) const;

  private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine::sdl
