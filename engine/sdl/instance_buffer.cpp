/*
 * Gathers world matrices on the processor, sends them in one upload and points instanced
 * attributes at a slice of them. A frame runs clear, then add for each instance, then upload, then
 * bindAttributes before a draw, which takes the index add returned as its base instance.
 */
#include "engine/sdl/instance_buffer.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

InstanceBuffer::InstanceBuffer() {
    glGenBuffers(1, &buffer_);
}

InstanceBuffer::~InstanceBuffer() {
    glDeleteBuffers(1, &buffer_);
}

int InstanceBuffer::add(const mat4& world) {
    const int index = size();
    // Column by column, as the shader rebuilds the matrix from four attributes.
    floats_.resize(floats_.size() + kFloatsPerInstance);
    writeColumnMajor(world, floats_.data() + floats_.size() - kFloatsPerInstance);
    return index;
}

void InstanceBuffer::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = floats_.size() * sizeof(float);
    // Capacity grows by half again and never shrinks: 10 matrices are 640 bytes, so it becomes
    // 960, and 15 fit before it grows again. The extra matrix in the store below keeps its size
    // above zero when nothing was added.
    if (bytes > capacityBytes_) {
        capacityBytes_ = bytes * 3 / 2;
    }
    // A fresh store each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(capacityBytes_ + sizeof(float) * kFloatsPerInstance), nullptr,
                 GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), floats_.data());
    }
}

void InstanceBuffer::bindAttributes(GLuint firstLocation, int baseInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
    // Instance 3, column 2 starts at byte 3 * 64 + 2 * 16 = 224.
    const size_t base = static_cast<size_t>(baseInstance) * kFloatsPerInstance * sizeof(float);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = firstLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

}  // namespace engine::sdl
