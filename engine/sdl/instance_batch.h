#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/baked_instances.h"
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
// culled, `bakedInstances` from baked copies.
struct DrawTally {
    int drawCalls = 0;
    int instances = 0;
    int bakedInstances = 0;
    long long triangles = 0;
    long long cullingTriangles = 0;

    void add(int indexCount, int instanceCount, bool culling, bool baked) {
        ++drawCalls;
        instances += instanceCount;
        bakedInstances += baked ? instanceCount : 0;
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
// Instances come and go one by one, each filling or emptying its cell of the box grid. The
// instances of a small surface can be baked: drawn from copies of the surface moved into place
// when they change, instead of instanced.
class InstanceBatch {
  public:
    InstanceBatch(std::shared_ptr<const Mesh> source, const GpuMesh& mesh, int surface, const SurfaceLook& look);
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    // The instance of `record.object` (which the batch does not hold yet), its matrix in the
    // world; returns its slot. The first instance anchors the batch at its root; one of
    // another root ends the anchor.
    size_t add(InstanceRecord record);
    // Takes out the instance in `slot`. The last one moves into its place: returns that one's
    // object, or null when none moved.
    const Node* remove(size_t slot);
    // Anchors the batch again once what is left shares one root (the stray instances went),
    // so that a move of the root costs one matrix again. Every instance's root must live.
    void anchorIfOneRoot();
    bool empty() const { return records_.empty(); }
    const Node* anchorNode() const { return anchor_; }
    const GpuMesh& mesh() const { return mesh_; }
    const SurfaceLook& look() const { return look_; }
    const SurfaceShape& shape() const { return mesh_.surfaces()[static_cast<size_t>(surface_)]; }
    // A matrix of the instances' space, for a new grid.
    const mat4& firstMatrix() const { return records_.front().matrix; }

    // The grid for the instances' cells: none yet, or one for another anchor.
    bool needsGrid() const { return grid_ == nullptr || gridAnchor_ != anchor_; }
    // Moves the instances' cells onto `grid` (empty: off every grid).
    void setGrid(std::shared_ptr<BoxGrid> grid);
    // Instances came or went, here or on the grid, since the last upload.
    bool needsUpload() const { return changed_ || (grid_ != nullptr && grid_->revision() != gridRevision_); }
    // Lays out and uploads the instances: whole ones in chunks for culling, then per side the
    // instances whose side is open, ordered so the ones facing the camera come first; baked
    // when `bake` and the surface is small enough.
    void upload(bool bySides, bool bake);

    // The mesh's geometry changed since the batch was built.
    bool sourceChanged() const;
    // Brings moved instances up to date and uploads them; false when the batch has to be built
    // anew (an instance on a grid moved, or one turned mirrored). `movedRoots` are the roots
    // that moved, when known (null: any may have).
    bool followMoves(bool childMoves, const std::vector<const Node*>* movedRoots);

    void draw(SceneProgram& program, const BatchView& view, DrawTally& tally) const;

  private:
    struct Chunk {
        int first = 0;
        int count = 0;
        vec3 centre;
        float radius = 0.0f;
    };
    // Instances laid out together: the whole ones, or those of one open side. Chunks count
    // from the list's own start; `base` is where the list begins in the uploaded buffer, unless
    // the batch is baked and the list draws from its own copies.
    struct InstanceList {
        std::vector<int> cells;  // of a side: along its axis, in draw order
        std::vector<Chunk> chunks;
        std::vector<mat4> matrices;
        int base = 0;
        BakedInstances baked;
    };
    // Bits of `dirty_`: one per side, and the whole instances.
    static constexpr int kWholeList = 1 << 6;
    static constexpr int kAllLists = (1 << 7) - 1;

    mat4 anchorWorld() const;
    // Lays out the lists whose members changed, and uploads them.
    void uploadLists();
    // Anchors the batch at `root`, or (null) keeps the matrices in the world.
    void anchorAt(const Node* root);
    // Works out the open sides of new instances and of those beside cells filled or emptied
    // since the last upload, marking the lists whose members changed.
    void refreshOpenSides();
    void refreshOpenSides(InstanceRecord& record);
    // Takes the instance's stamps and, when it moved, its matrix; false as for followMoves().
    bool follow(InstanceRecord& record, const mat4& toAnchor, bool& moved);
    // Enters or takes out the slot in the indexes made so far.
    void indexSlot(size_t slot);
    void unindexSlot(size_t slot);
    void layOutWhole();
    void layOutSide(int side);
    // Fills `list` with the instances in chunks.
    void layOut(InstanceList& list, const std::vector<const InstanceRecord*>& records) const;
    // Draws the instances of the list's chunks in view, up to `limit` instances from its start.
    void drawVisible(const InstanceList& list, int limit, const IndexRange& range, const mat4& world,
                     const ViewFrustum& frustum, bool culling, DrawTally& tally) const;
    // Draws `range` for `count` instances of the list from its instance `first` on.
    void drawInstances(const InstanceList& list, const IndexRange& range, int first, int count, bool culling,
                       DrawTally& tally) const;

    std::shared_ptr<const Mesh> source_;
    int sourceRevision_ = 0;
    const GpuMesh& mesh_;
    int surface_;
    const SurfaceLook& look_;
    std::vector<InstanceRecord> records_;
    const Node* anchor_ = nullptr;
    std::shared_ptr<BoxGrid> grid_;
    const Node* gridAnchor_ = nullptr;
    uint64_t gridRevision_ = 0;
    // Every instance has a new cell (a new grid): all open sides are worked out again.
    bool cellsMoved_ = false;
    // The slots of the instances on the grid by cell, made the first time a few changed cells
    // are looked up, so that a batch built anew each frame never pays for it.
    std::unordered_multimap<uint64_t, size_t> slotsByCell_;
    bool slotsIndexed_ = false;
    // The slots by root, made the first time only some roots moved.
    std::unordered_multimap<const Node*, size_t> slotsByRoot_;
    bool rootsIndexed_ = false;
    bool changed_ = true;
    // The lists whose members or matrices changed since the last upload.
    int dirty_ = kAllLists;
    bool mirrored_ = false;
    InstanceList whole_;
    std::array<InstanceList, 6> sides_;
    bool bySides_ = false;
    // The surface's corners are few enough to bake (worked out once), and whether it is baked.
    bool small_ = false;
    bool baked_ = false;
    InstanceBuffer instances_;
};

}  // namespace engine::sdl
