/*
 * Collects raw vertex bytes and indices on the CPU and passes ranges of them to Render::draw().
 * The vertex format comes first, since its stride turns vertex counts into bytes and back. Users
 * then clear, append, flush to raise the revisions, and draw.
 */
#include "engine/mesh_dynamic.h"

#include <algorithm>

#include "engine/render.h"

namespace engine {
namespace {

int bytesOf(int type) {
    switch (type) {
        case MeshDynamic::TYPE_UCHAR:
            return 1;
        case MeshDynamic::TYPE_USHORT:
            return 2;
        default:
            return 4;
    }
}

}  // namespace

MeshDynamicPtr MeshDynamic::create(int /*usage*/) {
    return makePtr<MeshDynamic>();
}

// The stride is the furthest end of any attribute, with no padding added: two floats at 0, two
// floats at 8 and four bytes at 16 end at 8, 16 and 20, giving 20.
void MeshDynamic::setVertexFormat(const Attribute* attributes, int count) {
    format_.assign(attributes, attributes + std::max(count, 0));
    vertexSize_ = 0;
    for (const Attribute& attribute : format_) {
        vertexSize_ = std::max(vertexSize_, attribute.offset + attribute.size * bytesOf(attribute.type));
    }
    // Bytes stored under the old format would be misread with the new stride.
    clearVertex();
}

void MeshDynamic::clearVertex() {
    vertices_.clear();
}

void MeshDynamic::clearIndices() {
    indices_.clear();
}

// Only reserves room; getNumVertex() stays the same until vertices are added.
void MeshDynamic::allocateVertex(int count) {
    vertices_.reserve(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(vertexSize_));
}

void MeshDynamic::allocateIndices(int count) {
    indices_.reserve(static_cast<size_t>(std::max(count, 0)));
}

void MeshDynamic::addVertexArray(const void* vertices, int count) {
    if (vertices == nullptr || count <= 0 || vertexSize_ == 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    vertices_.insert(vertices_.end(), bytes,
                     bytes + static_cast<size_t>(count) * static_cast<size_t>(vertexSize_));
}

void MeshDynamic::addIndicesArray(const unsigned int* indices, int count) {
    if (indices != nullptr && count > 0) {
        indices_.insert(indices_.end(), indices, indices + count);
    }
}

int MeshDynamic::getNumVertex() const {
    return vertexSize_ > 0 ? static_cast<int>(vertices_.size() / static_cast<size_t>(vertexSize_)) : 0;
}

void MeshDynamic::renderInstancedSurface(int mode, int baseVertex, int begin, int end, int instances) {
    // Checks the index range but not the index values, so baseVertex plus each index must stay
    // below getNumVertex().
    if (begin < 0 || end <= begin || end > getNumIndices() || instances <= 0 || baseVertex < 0) {
        return;
    }
    Render::draw({this, mode, baseVertex, begin, end, instances});
}

}  // namespace engine
