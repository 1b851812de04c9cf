#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/mat4.h"

namespace engine::sdl {

// Per-instance world matrices of a frame in one texture buffer. OpenGL 3.3 has no base
// instance, so each batch tells the shader where its instances start.
class InstanceBuffer {
  public:
    InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    void clear() { texels_.clear(); }
    // Appends one matrix and returns its instance index.
    int add(const mat4& world);
    int size() const { return static_cast<int>(texels_.size() / kFloatsPerInstance); }

    // Uploads what was added and binds the buffer texture to `unit`.
    void upload(int unit);

  private:
    static constexpr size_t kFloatsPerInstance = 16;

    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    size_t capacityBytes_ = 0;
    std::vector<float> texels_;
};

}  // namespace engine::sdl
