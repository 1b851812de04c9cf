#pragma once

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/box_grid.h"
#include "engine/sdl/gpu_mesh.h"
#include "engine/sdl/instance_buffer.h"
#include "engine/sdl/instance_record.h"
#include "engine/sdl/render_shortcuts.h"
#include "engine/sdl/scene_program.h"
#include "engine/sdl/surface_drawing.h"
#include "engine/sdl/view_frustum.h"

namespace engine {
class Mesh;
}

namespace engine::sdl {

// Draw calls, instances and triangles of a frame; `cullingTriangles` were sent with back faces
// culled.
struct DrawTally {
    int drawCalls = 0;
    int instances = 0;
    long long triangles = 0;
    long long cullingTriangles = 0;

    void add(int indexCount, int instanceCount, bool culling) {
        ++drawCalls;
        instances += instanceCount;
        const long long sent = static_cast<long long>(indexCount / 3) * instanceCount;
        triangles += sent;
        cullingTriangles += culling ? sent : 0;
    }
};

// What a frame's draws are seen from.
struct BatchView {
    const ViewFrustum& frustum;
    vec3 camera;
    GLuint whiteTexture;
    const RenderShortcuts& shortcuts;
};

// The opaque instances of one mesh surface with one look, kept across frames with their
// instance matrices on the GPU. Instances that share one root are stored relative to it, so
// when only the root moves the batch costs one matrix a frame. A box surface draws each side
// only for the instances whose side is open, and only as far as the side faces the camera.
class InstanceBatch {
  public:
    InstanceBatch(std::shared_ptr<const Mesh> source, const GpuMesh& mesh, int surface, const SurfaceLook& look);
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    void add(const InstanceRecord& record) { records_.push_back(record); }
    // Drops the instances whose root is one of `roots`; true when there were any.
    bool dropUnder(const std::unordered_set<const Node*>& roots);
    bool empty() const { return records_.empty(); }
    // Finds the common root of the instances, if there is one, and makes the matrices
    // relative to it.
    void anchor();
    // The same after instances came or went: the matrices are taken from the world again.
    void reanchor();
    const Node* anchorNode() const { return anchor_; }
    const GpuMesh& mesh() const { return mesh_; }
    const SurfaceLook& look() const { return look_; }
    const SurfaceShape& shape() const { return mesh_.surfaces()[static_cast<size_t>(surface_)]; }
    std::vector<InstanceRecord>& records() { return records_; }
    // The grid the instances' cells and open sides (set in the records) refer to.
    void setGrid(std::shared_ptr<const BoxGrid> grid) { grid_ = std::move(grid); }

    // Lays out and uploads the instances: whole ones in chunks for culling, then per side the
    // instances whose side is open, ordered so the ones facing the camera come first.
    void upload(bool bySides);

    // The mesh's geometry changed since the batch was built.
    bool sourceChanged() const;
    // Brings moved instances up to date and uploads them; false when the batch has to be built
    // anew (an instance on a grid moved, or one turned mirrored).
    bool followMoves(bool childMoves, bool rootMoves);

    void draw(SceneProgram& program, const BatchView& view, DrawTally& tally) const;

  private:
    struct Chunk {
        int first = 0;
        int count = 0;
        vec3 centre;
        float radius = 0.0f;
    };
    struct SideList {
        std::vector<int> cells;  // along the side's axis, in draw order
        std::vector<Chunk> chunks;
    };

    mat4 anchorWorld() const;
    // Appends the instances and returns them in chunks.
    std::vector<Chunk> addChunks(const std::vector<const InstanceRecord*>& records);
    // Draws the instances of the chunks in view, up to `limit` instances from the first chunk.
    void drawVisible(const std::vector<Chunk>& chunks, int limit, const IndexRange& range, const mat4& world,
                     const ViewFrustum& frustum, bool culling, DrawTally& tally) const;
    void drawInstances(int base, const IndexRange& range, int count, bool culling, DrawTally& tally) const;

    std::shared_ptr<const Mesh> source_;
    int sourceRevision_ = 0;
    const GpuMesh& mesh_;
    int surface_;
    const SurfaceLook& look_;
    std::vector<InstanceRecord> records_;
    const Node* anchor_ = nullptr;
    mat4 anchorInverse_;
    std::shared_ptr<const BoxGrid> grid_;
    bool mirrored_ = false;
    std::vector<Chunk> chunks_;
    std::array<SideList, 6> sides_;
    bool bySides_ = false;
    InstanceBuffer instances_;
};

}  // namespace engine::sdl
