/*
 * Keeps instance records on the CPU and turns them into lists of matrices: one list of whole
 * instances and one per box side. add(), remove(), setGrid() and anchorAt() only edit the records
 * and mark lists in dirty_; upload() settles the drawing mode, works out open sides and has
 * uploadLists() lay out just the marked lists. followMoves() is the short path for moved nodes,
 * and draw() reads what was last laid out, culling it chunk by chunk. Matrices are relative to the
 * anchor while there is one, otherwise in the world, so code that changes anchor_ must convert
 * them.
 */
#include "engine/sdl/instance_batch.h"

#include <algorithm>
#include <limits>

#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/sdl/matrix_measures.h"

namespace engine::sdl {

namespace {

// Instances culled together: few enough that a chunk off screen saves real work, many enough
// that testing the chunks costs nothing. A chunk holds about this many triangles (so a mesh of
// many triangles is culled instance by instance), and at most this many instances.
constexpr int kChunkTriangles = 512;
constexpr int kChunkInstances = 256;

float axisOf(const vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

// The mesh and the look are held by reference and must outlive the batch. The initialisers depend
// on member order: the revision is read through source_, and small_ calls shape(), which needs
// mesh_ and surface_ set.
InstanceBatch::InstanceBatch(std::shared_ptr<const Mesh> source, const GpuMesh& mesh, int surface,
                             const SurfaceLook& look)
    : source_(std::move(source)),
      sourceRevision_(source_->getRevision()),
      mesh_(mesh),
      surface_(surface),
      look_(look),
      small_(BakedInstances::cornersOf(mesh.geometry(), shape().range) <= BakedInstances::kMostCorners) {}

size_t InstanceBatch::add(InstanceRecord record) {
    if (records_.empty()) {
        anchorAt(record.root);
    } else if (anchor_ != nullptr && record.root != anchor_) {
        // A second root means no single frame fits, so the stored matrices go back to the world
        // before the new one, which arrives in the world, joins them.
        anchorAt(nullptr);
    }
    if (anchor_ != nullptr) {
        record.matrix = anchorWorld().inverseAffine() * record.matrix;
    }
    // Once set, this stays set even if the mirrored instance is removed; anchorAt() works it out
    // afresh when it converts the records.
    mirrored_ = mirrored_ || linearDeterminant(record.matrix) < 0.0f;
    record.cell.reset();
    // Not laid out yet: the open sides are worked out at the upload.
    record.openSides = -1;
    // A grid made for another anchor would give a cell in the wrong frame, so the instance then
    // gets none and counts as a whole one.
    if (grid_ != nullptr && !needsGrid()) {
        record.cell = grid_->cellOf(record.matrix);
        if (record.cell.has_value()) {
            grid_->occupy(*record.cell);
        }
    }
    if (!record.cell.has_value()) {
        dirty_ |= kWholeList;
    }
    records_.push_back(record);
    changed_ = true;
    indexSlot(records_.size() - 1);
    return records_.size() - 1;
}

const Node* InstanceBatch::remove(size_t slot) {
    // This refers into records_, so the cell and the open sides must be read before the last
    // record is copied over the slot.
    const InstanceRecord& gone = records_[slot];
    if (gone.cell.has_value() && grid_ != nullptr) {
        grid_->vacate(*gone.cell);
    }
    // It leaves the lists of its open sides, or the whole instances.
    if (!gone.cell.has_value()) {
        dirty_ |= kWholeList;
    } else if (gone.openSides > 0) {
        dirty_ |= gone.openSides;
    }
    const Node* moved = nullptr;
    const size_t last = records_.size() - 1;
    unindexSlot(slot);
    if (slot != last) {
        // Index entries pair a key with a slot number, so the last record's entries must go while
        // it still has its old number. Removing slot 2 of 5 drops the entries for slots 2 and 4,
        // copies record 4 into slot 2 and enters it again as 2.
        unindexSlot(last);
        records_[slot] = records_.back();
        moved = records_[slot].object;
    }
    records_.pop_back();
    if (moved != nullptr) {
        indexSlot(slot);
    }
    changed_ = true;
    if (records_.empty()) {
        // A grid is in the frame of an anchor that may be gone.
        grid_.reset();
    }
    return moved;
}

void InstanceBatch::anchorIfOneRoot() {
    if (anchor_ != nullptr || records_.empty()) {
        return;
    }
    const Node* root = records_.front().root;
    if (std::all_of(records_.begin(), records_.end(),
                    [root](const InstanceRecord& record) { return record.root == root; })) {
        anchorAt(root);
    }
}

void InstanceBatch::anchorAt(const Node* root) {
    if (records_.empty()) {
        // The old anchor may be gone with the instances.
        anchor_ = root;
        return;
    }
    // The matrices go through the world: out of the old anchor's frame, into the new one's.
    const mat4 fromOld = anchorWorld();
    anchor_ = root;
    const mat4 toNew = anchorWorld().inverseAffine();
    mirrored_ = false;
    for (InstanceRecord& record : records_) {
        record.matrix = toNew * (fromOld * record.matrix);
        mirrored_ = mirrored_ || linearDeterminant(record.matrix) < 0.0f;
    }
    dirty_ = kAllLists;
}

void InstanceBatch::setGrid(std::shared_ptr<BoxGrid> grid) {
    for (InstanceRecord& record : records_) {
        if (record.cell.has_value() && grid_ != nullptr) {
            grid_->vacate(*record.cell);
        }
        record.cell = grid != nullptr ? grid->cellOf(record.matrix) : std::nullopt;
        record.openSides = -1;
        if (record.cell.has_value()) {
            grid->occupy(*record.cell);
        }
    }
    grid_ = std::move(grid);
    // Remembered so that needsGrid() turns true as soon as the batch is anchored elsewhere, since
    // the cells are worked out from matrices in this anchor's frame.
    gridAnchor_ = anchor_;
    changed_ = true;
    dirty_ = kAllLists;
    cellsMoved_ = true;
    // The keys belong to the old cells. refreshOpenSides() builds the index again when it next
    // needs it.
    slotsByCell_.clear();
    slotsIndexed_ = false;
}

mat4 InstanceBatch::anchorWorld() const {
    return anchor_ != nullptr ? anchor_->getWorldTransform() : mat4();
}

bool InstanceBatch::sourceChanged() const {
    return source_->getRevision() != sourceRevision_;
}

void InstanceBatch::upload(bool bySides, bool bake) {
    const bool wasBySides = bySides_;
    const bool wasBaked = baked_;
    bySides_ = bySides && grid_ != nullptr && shape().isBox;
    baked_ = bake && small_;
    // A change of mode moves instances between the whole list and the sides, or between the shared
    // buffer and baked copies, so no earlier layout can be kept.
    if (bySides_ != wasBySides || baked_ != wasBaked) {
        dirty_ = kAllLists;
    }
    // Comes after bySides_ is settled, as it does nothing without sides, and before gridRevision_
    // advances, as it asks the grid for the changes since that revision. It also has to mark its
    // lists before uploadLists() consumes dirty_.
    refreshOpenSides();
    changed_ = false;
    gridRevision_ = grid_ != nullptr ? grid_->revision() : 0;
    uploadLists();
}

void InstanceBatch::uploadLists() {
    const int dirty = dirty_;
    dirty_ = 0;
    if ((dirty & kWholeList) != 0) {
        layOutWhole();
    }
    for (int side = 0; side < 6; ++side) {
        if ((dirty & (1 << side)) != 0) {
            layOutSide(side);
        }
    }
    if (baked_) {
        // Only the lists that changed are baked again.
        const SurfaceShape& surface = shape();
        if ((dirty & kWholeList) != 0) {
            whole_.baked.bake(mesh_.geometry(), surface.range, whole_.matrices);
        }
        for (size_t side = 0; side < 6; ++side) {
            if ((dirty & (1 << side)) != 0) {
                sides_[side].baked.bake(mesh_.geometry(), surface.box.sides[side], sides_[side].matrices);
            }
        }
        return;
    }
    // The lists that did not change are copied as they were laid out.
    instances_.clear();
    // The lists share one buffer back to back: with 10 whole instances and 4 on side 0, the bases
    // are 0, 10 and 14. A list that grows shifts those behind it, so the buffer is refilled even
    // when one list changed.
    for (InstanceList* list : {&whole_, &sides_[0], &sides_[1], &sides_[2], &sides_[3], &sides_[4], &sides_[5]}) {
        list->base = instances_.size();
        for (const mat4& matrix : list->matrices) {
            instances_.add(matrix);
        }
    }
    instances_.upload();
}

void InstanceBatch::refreshOpenSides() {
    if (!bySides_) {
        return;
    }
    const std::vector<BoxGrid::Cell>* changes = grid_->changesSince(gridRevision_);
    // Without a usable list of changes, or after setGrid() reset the cells, each record is worked
    // out again and the cell index is not needed.
    if (changes == nullptr || cellsMoved_) {
        cellsMoved_ = false;
        for (InstanceRecord& record : records_) {
            refreshOpenSides(record);
        }
        return;
    }
    if (!slotsIndexed_) {
        for (size_t slot = 0; slot < records_.size(); ++slot) {
            if (records_[slot].cell.has_value()) {
                slotsByCell_.emplace(BoxGrid::keyOf(*records_[slot].cell), slot);
            }
        }
        slotsIndexed_ = true;
    }
    // Only a changed cell and the six beside it can have sides that opened or closed; new
    // instances sit in changed cells.
    for (const BoxGrid::Cell& changed : *changes) {
        // Here -1 stands for the changed cell itself. From 0 on, beside / 2 is the axis and the
        // parity the direction, as for the sides: 3 is one step up along axis 1.
        for (int beside = -1; beside < 6; ++beside) {
            BoxGrid::Cell cell = changed;
            if (beside >= 0) {
                cell[static_cast<size_t>(beside / 2)] += beside % 2 == 0 ? -1 : 1;
            }
            const auto [first, last] = slotsByCell_.equal_range(BoxGrid::keyOf(cell));
            for (auto at = first; at != last; ++at) {
                refreshOpenSides(records_[at->second]);
            }
        }
    }
}

void InstanceBatch::refreshOpenSides(InstanceRecord& record) {
    if (!record.cell.has_value()) {
        return;
    }
    const int open = grid_->openSides(*record.cell);
    // A new instance joins the lists of its open sides; an old one moves between lists where
    // its sides opened or closed.
    dirty_ |= record.openSides < 0 ? open : (open ^ record.openSides);
    record.openSides = open;
}

namespace {

// Several slots can share a cell key or a root, so erasing by key alone would drop the other
// instances' entries too.
template <class Key>
void eraseSlot(std::unordered_multimap<Key, size_t>& slots, const Key& key, size_t slot) {
    const auto [first, last] = slots.equal_range(key);
    for (auto at = first; at != last; ++at) {
        if (at->second == slot) {
            slots.erase(at);
            return;
        }
    }
}

}  // namespace

void InstanceBatch::indexSlot(size_t slot) {
    const InstanceRecord& record = records_[slot];
    if (slotsIndexed_ && record.cell.has_value()) {
        slotsByCell_.emplace(BoxGrid::keyOf(*record.cell), slot);
    }
    if (rootsIndexed_) {
        slotsByRoot_.emplace(record.root, slot);
    }
}

void InstanceBatch::unindexSlot(size_t slot) {
    const InstanceRecord& record = records_[slot];
    if (slotsIndexed_ && record.cell.has_value()) {
        eraseSlot(slotsByCell_, BoxGrid::keyOf(*record.cell), slot);
    }
    if (rootsIndexed_) {
        eraseSlot(slotsByRoot_, record.root, slot);
    }
}

void InstanceBatch::layOutWhole() {
    std::vector<const InstanceRecord*> whole;
    for (const InstanceRecord& record : records_) {
        // With sides in use, an instance that has a cell is drawn through the side lists; listing
        // it here as well would draw it twice.
        if (!bySides_ || !record.cell.has_value()) {
            whole.push_back(&record);
        }
    }
    layOut(whole_, whole);
}

void InstanceBatch::layOutSide(int side) {
    InstanceList& list = sides_[static_cast<size_t>(side)];
    std::vector<std::pair<int, const InstanceRecord*>> open;
    const size_t axis = static_cast<size_t>(side / 2);
    for (const InstanceRecord& record : records_) {
        if (bySides_ && record.cell.has_value() && (record.openSides & (1 << side)) != 0) {
            open.emplace_back((*record.cell)[axis], &record);
        }
    }
    // A side facing +axis faces the camera from the low cells up to the camera; one facing
    // -axis from the high cells down.
    std::stable_sort(open.begin(), open.end(), [side](const auto& a, const auto& b) {
        return side % 2 == 1 ? a.first < b.first : a.first > b.first;
    });
    list.cells.clear();
    std::vector<const InstanceRecord*> ordered;
    for (const auto& [cell, record] : open) {
        list.cells.push_back(cell);
        ordered.push_back(record);
    }
    layOut(list, ordered);
}

void InstanceBatch::layOut(InstanceList& list, const std::vector<const InstanceRecord*>& records) const {
    list.chunks.clear();
    list.matrices.clear();
    const SurfaceShape& surface = shape();
    // A box of 12 triangles gets 512 / 12 = 42 instances to a chunk, and a mesh of 1000 triangles
    // gets 0, raised to 1. The inner max keeps an empty range from dividing by zero. Side lists
    // use the whole surface's count too.
    const auto perChunk = static_cast<size_t>(
        std::clamp(kChunkTriangles / std::max(surface.range.count / 3, 1), 1, kChunkInstances));
    for (size_t first = 0; first < records.size(); first += perChunk) {
        const size_t end = std::min(records.size(), first + perChunk);
        Chunk chunk;
        chunk.first = static_cast<int>(first);
        chunk.count = static_cast<int>(end - first);
        for (size_t i = first; i < end; ++i) {
            chunk.centre += records[i]->matrix.transformPoint(surface.centre);
        }
        chunk.centre = chunk.centre / static_cast<float>(chunk.count);
        // Needs a second pass because the reach is measured from the finished mean centre.
        // Distance plus scaled radius makes the chunk's sphere enclose each instance's own sphere.
        for (size_t i = first; i < end; ++i) {
            const mat4& matrix = records[i]->matrix;
            const float reach = (matrix.transformPoint(surface.centre) - chunk.centre).length() +
                                surface.radius * largestScale(matrix);
            chunk.radius = std::max(chunk.radius, reach);
            list.matrices.push_back(matrix);
        }
        list.chunks.push_back(chunk);
    }
}

bool InstanceBatch::followMoves(bool childMoves, const std::vector<const Node*>* movedRoots) {
    const bool anchored = anchor_ != nullptr;
    const bool rootsMoved = movedRoots == nullptr || !movedRoots->empty();
    // An anchored batch needs no work when only roots move: draw() reads the anchor's transform
    // afresh, and the stored matrices are relative to it.
    if (!childMoves && (anchored || !rootsMoved)) {
        return true;
    }
    bool moved = false;
    // Relative to where the anchor is now: it may have moved since the batch was anchored.
    const mat4 toAnchor = anchored ? anchorWorld().inverseAffine() : mat4();
    if (!childMoves && movedRoots != nullptr) {
        // Only roots moved, and they are known: just their instances can have moved.
        if (!rootsIndexed_) {
            for (size_t slot = 0; slot < records_.size(); ++slot) {
                slotsByRoot_.emplace(records_[slot].root, slot);
            }
            rootsIndexed_ = true;
        }
        for (const Node* root : *movedRoots) {
            const auto [first, last] = slotsByRoot_.equal_range(root);
            for (auto at = first; at != last; ++at) {
                // On false, earlier records may already have new matrices and used-up stamps with
                // nothing uploaded, so the caller has to rebuild rather than try again.
                if (!follow(records_[at->second], toAnchor, moved)) {
                    return false;
                }
            }
        }
    } else {
        for (InstanceRecord& record : records_) {
            if (!follow(record, toAnchor, moved)) {
                return false;
            }
        }
    }
    if (moved) {
        // follow() refuses moves while sides are in use, so whatever moved is in the whole list.
        // Calling uploadLists() directly leaves changed_ and gridRevision_ alone, and
        // needsUpload() still reports instances that came or went.
        dirty_ |= kWholeList;
        uploadLists();
    }
    return true;
}

bool InstanceBatch::follow(InstanceRecord& record, const mat4& toAnchor, bool& moved) {
    if (!record.takeStamps(anchor_ == nullptr)) {
        return true;
    }
    // A moved instance may have left its cell, which would alter the open sides around it; that is
    // left to a rebuild.
    if (bySides_) {
        return false;
    }
    const mat4& world = record.object->getWorldTransform();
    const bool wasMirrored = linearDeterminant(record.matrix) < 0.0f;
    record.matrix = toAnchor * world;
    // mirrored_ covers the batch as a whole and is not updated here, so a change in the
    // determinant's sign cannot be absorbed in place.
    if ((linearDeterminant(record.matrix) < 0.0f) != wasMirrored) {
        return false;
    }
    moved = true;
    return true;
}

void InstanceBatch::drawInstances(const InstanceList& list, const IndexRange& range, int first, int count,
                                  bool culling, DrawTally& tally) const {
    // drawVisible() relies on this to pass its empty first run, or an empty last one, without
    // issuing a draw.
    if (count <= 0 || range.count <= 0) {
        return;
    }
    if (baked_) {
        list.baked.bind(SceneProgram::kWorldLocation);
        // Baked copies hold their own indices one instance after another, so with 6 indices each,
        // 2 instances from the third on are 12 indices starting at 12. The shared buffer below is
        // addressed by instance instead, offset by the list's base.
        list.baked.draw(first * range.count, count * range.count);
    } else {
        instances_.bindAttributes(SceneProgram::kWorldLocation, list.base + first);
        mesh_.drawInstanced(range.first, range.count, count);
    }
    tally.add(range.count, count, culling, baked_);
}

void InstanceBatch::draw(SceneProgram& program, const BatchView& view, DrawTally& tally) const {
    const mat4 world = anchorWorld();
    program.setAnchor(world);
    const SurfaceShape& surface = shape();
    useLook(program, look_, shadingOf(look_, surface, view.shortcuts.lightCorners), view.whiteTexture);
    const bool mirrored = mirrored_ || linearDeterminant(world) < 0.0f;
    const bool culling = mayCullBackFaces(surface, look_, mirrored, view.shortcuts.cullBackFaces);
    setBackFaceCulling(culling);
    // Baked lists bind their own copies in drawInstances(), so the mesh is bound only for
    // instanced drawing, once for the whole batch.
    if (!baked_) {
        mesh_.bind();
    }

    drawVisible(whole_, std::numeric_limits<int>::max(), surface.range, world, view.frustum, culling, tally);
    if (!bySides_) {
        return;
    }
    // The cells were worked out in the anchor's frame, so the camera is taken there before it is
    // compared with them.
    const vec3 camera = grid_->inCells(world.inverseAffine().transformPoint(view.camera));
    for (int side = 0; side < 6; ++side) {
        const InstanceList& list = sides_[static_cast<size_t>(side)];
        const float at = axisOf(camera, side / 2);
        // Half a cell of slack: a side seen edge-on is drawn rather than missed.
        const auto facing = side % 2 == 1 ? std::partition_point(list.cells.begin(), list.cells.end(),
                                                                 [at](int cell) { return cell < at; })
                                          : std::partition_point(list.cells.begin(), list.cells.end(),
                                                                 [at](int cell) { return cell > at; });
        drawVisible(list, static_cast<int>(facing - list.cells.begin()),
                    surface.box.sides[static_cast<size_t>(side)], world, view.frustum, culling, tally);
    }
}

void InstanceBatch::drawVisible(const InstanceList& list, int limit, const IndexRange& range, const mat4& world,
                                const ViewFrustum& frustum, bool culling, DrawTally& tally) const {
    // Neighbouring visible chunks go out as one draw.
    const float scale = largestScale(world);
    const std::vector<Chunk>& chunks = list.chunks;
    if (chunks.empty()) {
        return;
    }
    const int total = chunks.back().first + chunks.back().count - chunks.front().first;
    // Taking the smaller of limit and total first keeps the "no limit" value, the largest int,
    // from overflowing in the sum.
    const int end = chunks.front().first + std::min(limit, total);
    int runFirst = 0;
    int runCount = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.first >= end) {
            break;
        }
        // The chunk's sphere is in the anchor's frame, so its centre goes through the anchor's
        // world matrix and its radius grows by the largest scale, which keeps the sphere large
        // enough under uneven scaling.
        if (!frustum.intersectsSphere(world.transformPoint(chunk.centre), chunk.radius * scale)) {
            continue;
        }
        // The limit can fall inside a chunk: with chunks of 42 and an end of 100, the one starting
        // at 84 contributes 16 instances.
        const int count = std::min(chunk.count, end - chunk.first);
        if (runCount > 0 && runFirst + runCount == chunk.first) {
            runCount += count;
            continue;
        }
        // A gap ends the run: if chunks at 0 and 42 are visible, 84 is not and 126 is, instances 0
        // to 83 go out here and a new run starts at 126.
        drawInstances(list, range, runFirst, runCount, culling, tally);
        runFirst = chunk.first;
        runCount = count;
    }
    // The loop draws a run only when a later one starts, so the last is still pending here.
    drawInstances(list, range, runFirst, runCount, culling, tally);
}

}  // namespace engine::sdl
