#include "engine/sdl/instance_buffer.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

InstanceBuffer::InstanceBuffer() {
    glGenBuffers(1, &buffer_);
    glGenTextures(1, &texture_);
}

InstanceBuffer::~InstanceBuffer() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &buffer_);
}

int InstanceBuffer::add(const mat4& world) {
    const int index = size();
    // Column by column, as the shader rebuilds the matrix from four texels.
    texels_.resize(texels_.size() + kFloatsPerInstance);
    writeColumnMajor(world, texels_.data() + texels_.size() - kFloatsPerInstance);
    return index;
}

void InstanceBuffer::upload(int unit) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    const size_t bytes = texels_.size() * sizeof(float);
    if (bytes > capacityBytes_) {
        capacityBytes_ = bytes * 3 / 2;
    }
    // A fresh store each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacityBytes_ + sizeof(float) * 16), nullptr,
                 GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), texels_.data());
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_BUFFER, texture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::sdl
