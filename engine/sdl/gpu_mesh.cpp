/*
 * Holds indexed triangles in GL buffers and draws ranges of them instanced. The constructor
 * records the vertex layout once in the vertex array, upload() replaces the buffer contents, and
 * bind() must precede drawInstanced().
 */
#include "engine/sdl/gpu_mesh.h"

#include <cstddef>
#include <utility>

namespace engine::sdl {

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this index buffer binding, so upload() and drawing only need to
    // bind the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
    glEnableVertexAttribArray(0);
    // Each attribute pointer also records the vertex buffer bound at this moment, so that buffer
    // must be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SceneVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SceneVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SceneVertex, uv)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::upload(MeshGeometry geometry) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(SceneVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Moved only after both buffers are filled, because the calls above read from `geometry`.
    geometry_ = std::move(geometry);
}

void GpuMesh::bind() const {
    glBindVertexArray(vertexArray_);
}

void GpuMesh::drawInstanced(int first, int count, int instances) const {
    if (count <= 0 || instances <= 0) {
        return;
    }
    // GL expects a byte offset into the index buffer: starting at index 6 means 6 * 4 = 24.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
                            instances);
}

}  // namespace engine::sdl
