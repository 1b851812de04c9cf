#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl {

struct StreamAttribute {
    int offset = 0;
    GLenum type = GL_FLOAT;
    int components = 0;
    bool normalised = false;
};

// Geometry refilled every frame (the GUI): a VAO with the caller's vertex layout over
// streaming vertex and 32-bit index buffers. Attribute i of the layout is shader location i.
class GpuStreamMesh {
  public:
    GpuStreamMesh();
    GpuStreamMesh(const GpuStreamMesh&) = delete;
    GpuStreamMesh& operator=(const GpuStreamMesh&) = delete;
    ~GpuStreamMesh();

    void setLayout(const std::vector<StreamAttribute>& attributes, int stride);
    void upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);

    void bind() const;
    // Indices [begin, end) with `baseVertex` added to each, `instances` times. Ranges past
    // the uploaded data are cut to it.
    void draw(GLenum mode, int baseVertex, int begin, int end, int instances) const;

  private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int enabledAttributes_ = 0;
    size_t indexCount_ = 0;
};

}  // namespace engine::sdl
