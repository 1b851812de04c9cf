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

InstanceBatch::InstanceBatch(std::shared_ptr<const Mesh> source, const GpuMesh& mesh, int surface,
                             const SurfaceLook& look)
    : source_(std::move(source)),
      sourceRevision_(source_->getRevision()),
      mesh_(mesh),
      surface_(surface),
      look_(look) {}

void InstanceBatch::anchor() {
    anchor_ = records_.empty() ? nullptr : records_.front().root;
    for (const InstanceRecord& record : records_) {
        if (record.root != anchor_) {
            anchor_ = nullptr;
            break;
        }
    }
    anchorInverse_ = anchor_ != nullptr ? anchor_->getWorldTransform().inverseAffine() : mat4();
    if (anchor_ != nullptr) {
        for (InstanceRecord& record : records_) {
            record.matrix = anchorInverse_ * record.matrix;
        }
    }
}

bool InstanceBatch::dropUnder(const std::unordered_set<const Node*>& roots) {
    return std::erase_if(records_, [&](const InstanceRecord& record) { return roots.contains(record.root); }) > 0;
}

void InstanceBatch::reanchor() {
    for (InstanceRecord& record : records_) {
        record.matrix = record.object->getWorldTransform();
        record.takeStamps(true);
        record.cell.reset();
        record.openSides = 0x3f;
    }
    anchor();
}

mat4 InstanceBatch::anchorWorld() const {
    return anchor_ != nullptr ? anchor_->getWorldTransform() : mat4();
}

bool InstanceBatch::sourceChanged() const {
    return source_->getRevision() != sourceRevision_;
}

void InstanceBatch::upload(bool bySides) {
    bySides_ = bySides && grid_ != nullptr && shape().isBox;
    mirrored_ = false;
    instances_.clear();
    std::vector<const InstanceRecord*> whole;
    for (const InstanceRecord& record : records_) {
        mirrored_ = mirrored_ || linearDeterminant(record.matrix) < 0.0f;
        if (!bySides_ || !record.cell.has_value()) {
            whole.push_back(&record);
        }
    }
    chunks_ = addChunks(whole);
    for (int side = 0; side < 6 && bySides_; ++side) {
        SideList& list = sides_[static_cast<size_t>(side)];
        std::vector<std::pair<int, const InstanceRecord*>> open;
        const size_t axis = static_cast<size_t>(side / 2);
        for (const InstanceRecord& record : records_) {
            if (record.cell.has_value() && (record.openSides & (1 << side)) != 0) {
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
        list.chunks = addChunks(ordered);
    }
    instances_.upload();
}

std::vector<InstanceBatch::Chunk> InstanceBatch::addChunks(const std::vector<const InstanceRecord*>& records) {
    std::vector<Chunk> chunks;
    const SurfaceShape& surface = shape();
    const auto perChunk = static_cast<size_t>(
        std::clamp(kChunkTriangles / std::max(surface.range.count / 3, 1), 1, kChunkInstances));
    for (size_t first = 0; first < records.size(); first += perChunk) {
        const size_t end = std::min(records.size(), first + perChunk);
        Chunk chunk;
        chunk.first = instances_.size();
        chunk.count = static_cast<int>(end - first);
        for (size_t i = first; i < end; ++i) {
            chunk.centre += records[i]->matrix.transformPoint(surface.centre);
        }
        chunk.centre = chunk.centre / static_cast<float>(chunk.count);
        for (size_t i = first; i < end; ++i) {
            const mat4& matrix = records[i]->matrix;
            const float reach = (matrix.transformPoint(surface.centre) - chunk.centre).length() +
                                surface.radius * largestScale(matrix);
            chunk.radius = std::max(chunk.radius, reach);
            instances_.add(matrix);
        }
        chunks.push_back(chunk);
    }
    return chunks;
}

bool InstanceBatch::followMoves(bool childMoves, bool rootMoves) {
    const bool anchored = anchor_ != nullptr;
    if (!childMoves && !(rootMoves && !anchored)) {
        return true;
    }
    bool moved = false;
    for (InstanceRecord& record : records_) {
        if (!record.takeStamps(!anchored)) {
            continue;
        }
        if (bySides_) {
            return false;
        }
        const mat4& world = record.object->getWorldTransform();
        const bool wasMirrored = linearDeterminant(record.matrix) < 0.0f;
        record.matrix = anchored ? anchorInverse_ * world : world;
        if ((linearDeterminant(record.matrix) < 0.0f) != wasMirrored) {
            return false;
        }
        moved = true;
    }
    if (moved) {
        upload(false);
    }
    return true;
}

void InstanceBatch::drawInstances(int base, const IndexRange& range, int count, bool culling,
                                  DrawTally& tally) const {
    if (count <= 0 || range.count <= 0) {
        return;
    }
    instances_.bindAttributes(SceneProgram::kWorldLocation, base);
    mesh_.drawInstanced(range.first, range.count, count);
    tally.add(range.count, count, culling);
}

void InstanceBatch::draw(SceneProgram& program, const BatchView& view, DrawTally& tally) const {
    const mat4 world = anchorWorld();
    program.setAnchor(world);
    const SurfaceShape& surface = shape();
    useLook(program, look_, shadingOf(look_, surface, view.shortcuts.lightCorners), view.whiteTexture);
    const bool mirrored = mirrored_ || linearDeterminant(world) < 0.0f;
    const bool culling = mayCullBackFaces(surface, look_, mirrored, view.shortcuts.cullBackFaces);
    setBackFaceCulling(culling);
    mesh_.bind();

    drawVisible(chunks_, std::numeric_limits<int>::max(), surface.range, world, view.frustum, culling, tally);
    if (!bySides_) {
        return;
    }
    const vec3 camera = grid_->inCells(world.inverseAffine().transformPoint(view.camera));
    for (int side = 0; side < 6; ++side) {
        const SideList& list = sides_[static_cast<size_t>(side)];
        const float at = axisOf(camera, side / 2);
        // Half a cell of slack: a side seen edge-on is drawn rather than missed.
        const auto facing = side % 2 == 1 ? std::partition_point(list.cells.begin(), list.cells.end(),
                                                                 [at](int cell) { return cell < at; })
                                          : std::partition_point(list.cells.begin(), list.cells.end(),
                                                                 [at](int cell) { return cell > at; });
        drawVisible(list.chunks, static_cast<int>(facing - list.cells.begin()),
                    surface.box.sides[static_cast<size_t>(side)], world, view.frustum, culling, tally);
    }
}

void InstanceBatch::drawVisible(const std::vector<Chunk>& chunks, int limit, const IndexRange& range,
                                const mat4& world, const ViewFrustum& frustum, bool culling,
                                DrawTally& tally) const {
    // Neighbouring visible chunks go out as one draw.
    const float scale = largestScale(world);
    if (chunks.empty()) {
        return;
    }
    const int total = chunks.back().first + chunks.back().count - chunks.front().first;
    const int end = chunks.front().first + std::min(limit, total);
    int runFirst = 0;
    int runCount = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.first >= end) {
            break;
        }
        if (!frustum.intersectsSphere(world.transformPoint(chunk.centre), chunk.radius * scale)) {
            continue;
        }
        const int count = std::min(chunk.count, end - chunk.first);
        if (runCount > 0 && runFirst + runCount == chunk.first) {
            runCount += count;
            continue;
        }
        drawInstances(runFirst, range, runCount, culling, tally);
        runFirst = chunk.first;
        runCount = count;
    }
    drawInstances(runFirst, range, runCount, culling, tally);
}

}  // namespace engine::sdl
