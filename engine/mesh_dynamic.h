#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

// Geometry rebuilt by its user every frame (the GUI's draw lists): raw vertices in a declared
// format, 32-bit indices, and instanced draws of index ranges through the current render device.
class MeshDynamic : public EngineObject {
  public:
    enum USAGE {
        USAGE_DYNAMIC_VERTEX = 4,
        USAGE_DYNAMIC_INDICES = 8,
        USAGE_DYNAMIC_ALL = USAGE_DYNAMIC_VERTEX | USAGE_DYNAMIC_INDICES,
    };
    enum TYPE { TYPE_FLOAT = 0, TYPE_UCHAR, TYPE_USHORT };
    enum MODE { MODE_POINTS = 0, MODE_LINES, MODE_TRIANGLES };

    // One vertex attribute; unsigned byte attributes are read normalised to [0, 1].
    struct Attribute {
        int offset = 0;
        int type = TYPE_FLOAT;
        int size = 0;
    };

    static Ptr<MeshDynamic> create(int usage = USAGE_DYNAMIC_ALL);

    void setVertexFormat(const Attribute* attributes, int count);
    const std::vector<Attribute>& getVertexFormat() const { return format_; }
    // Bytes per vertex, from the attributes.
    int getVertexSize() const { return vertexSize_; }

    // Kept for callers written against bound meshes; this engine needs no binding.
    void bind() {}
    void unbind() {}

    void clearVertex();
    void clearIndices();
    void allocateVertex(int count);
    void allocateIndices(int count);
    // `count` vertices in the declared format; nothing before the format is set.
    void addVertexArray(const void* vertices, int count);
    void addIndicesArray(const unsigned int* indices, int count);
    // Marks the arrays as complete; the revision tells devices to upload again.
    void flushVertex() { ++vertexRevision_; }
    void flushIndices() { ++indexRevision_; }

    int getNumVertex() const;
    int getNumIndices() const { return static_cast<int>(indices_.size()); }
    const std::vector<uint8_t>& getVertexData() const { return vertices_; }
    const std::vector<unsigned int>& getIndices() const { return indices_; }
    uint64_t getVertexRevision() const { return vertexRevision_; }
    uint64_t getIndexRevision() const { return indexRevision_; }

    // Draws indices [begin, end) with `baseVertex` added to each; an empty or reversed range and
    // ranges past the arrays are dropped.
    void renderInstancedSurface(int mode, int baseVertex, int begin, int end, int instances);

    void deleteLater() { markDeleted(); }

  private:
    std::vector<Attribute> format_;
    int vertexSize_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<unsigned int> indices_;
    uint64_t vertexRevision_ = 0;
    uint64_t indexRevision_ = 0;
};

using MeshDynamicPtr = Ptr<MeshDynamic>;

}  // namespace engine
