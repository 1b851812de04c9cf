/*
 * Keeps one vertex array with a vertex and an index buffer for geometry that is replaced
 * wholesale. setLayout() must come before the first upload(), since it ties both buffers and the
 * attribute pointers to the vertex array. upload() then replaces the contents, and draw() reads a
 * range of indices through whichever vertex array is bound, so bind() goes before it.
 */
#include "engine/sdl/gpu_stream_mesh.h"

#include <algorithm>

namespace engine::sdl {

GpuStreamMesh::GpuStreamMesh() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

GpuStreamMesh::~GpuStreamMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuStreamMesh::setLayout(const std::vector<StreamAttribute>& attributes, int stride) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Going from 3 attributes to 2 would otherwise leave location 2 enabled with a pointer from
    // the old layout.
    for (int i = 0; i < enabledAttributes_; ++i) {
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    }
    for (size_t i = 0; i < attributes.size(); ++i) {
        const StreamAttribute& attribute = attributes[i];
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), attribute.components, attribute.type,
                              attribute.normalised ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(attribute.offset)));
    }
    enabledAttributes_ = static_cast<int>(attributes.size());
    glBindVertexArray(0);
}

void GpuStreamMesh::upload(const void* vertices, size_t vertexBytes, const uint32_t* indices,
                           size_t indexCount) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    // The index buffer is not bound here: this target resolves through the vertex array, which
    // recorded it in setLayout().
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                 GL_STREAM_DRAW);
    indexCount_ = indexCount;
}

void GpuStreamMesh::bind() const {
    glBindVertexArray(vertexArray_);
}

void GpuStreamMesh::draw(GLenum mode, int baseVertex, int begin, int end, int instances) const {
    // With 90 indices uploaded, a request for [60, 120) draws 30 indices from byte offset 240.
    const int last = std::min(end, static_cast<int>(indexCount_));
    if (begin < 0 || last <= begin || instances <= 0 || baseVertex < 0) {
        return;
    }
    glDrawElementsInstancedBaseVertex(
        mode, last - begin, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(begin) * sizeof(uint32_t)), instances,
        baseVertex);
}

}  // namespace engine::sdl
