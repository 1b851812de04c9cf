#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/mat4.h"

namespace engine::sdl {

// Per-instance world matrices of a frame in one vertex buffer, read as instanced attributes.
// OpenGL 3.3 has no base instance, so each batch points the attributes at its first one.
class InstanceBuffer {
  public:
    InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    void clear() { floats_.clear(); }
    // Appends one matrix and returns its instance index.
    int add(const mat4& world);
    int size() const { return static_cast<int>(floats_.size() / kFloatsPerInstance); }

    void upload();
    // Points four vec4 attributes from `firstLocation` on at the matrices from instance
    // `baseInstance` on, one matrix per instance; for the vertex array bound now.
    void bindAttributes(GLuint firstLocation, int baseInstance) const;

  private:
    static constexpr size_t kFloatsPerInstance = 16;

    GLuint buffer_ = 0;
    size_t capacityBytes_ = 0;
    std::vector<float> floats_;
};

}  // namespace engine::sdl
