/*
 * Groups a frame's surfaces into batches by key, lays their matrices end to end in one instance
 * buffer and draws each batch from its slice. The order is add, prepare, drawOpaque,
 * drawTransparent. The last must run even when nothing is transparent, because it empties the
 * batches for the next frame.
 */
#include "engine/sdl/scene_batcher.h"

#include <algorithm>
#include <functional>

#include "engine/sdl/matrix_measures.h"

namespace engine::sdl {

namespace {

// Measured to the instance's origin and left squared, which keeps the order without a root: an
// offset of (3, 4, 0) gives 25.
float squaredDistance(const mat4& world, const vec3& point) {
    const vec3 offset = world.getTranslation() - point;
    return offset.dot(offset);
}

}  // namespace

size_t SceneBatcher::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<const void*>()(key.mesh);
    hash = hash * 31 + std::hash<const void*>()(key.material);
    hash = hash * 31 + static_cast<size_t>(key.firstIndex);
    hash = hash * 31 + static_cast<size_t>(key.indexCount);
    return hash * 2 + (key.mirrored ? 1 : 0);
}

void SceneBatcher::add(const GpuMesh* mesh, const SurfaceShape& shape, const void* materialKey,
                       const SurfaceLook& look, const mat4& world) {
    if (mesh == nullptr || shape.range.count <= 0) {
        return;
    }
    // Mirrored instances get a batch of their own, because culling is set once per call and
    // mirroring turns the winding around.
    const Key key{mesh, shape.range.first, shape.range.count, materialKey, linearDeterminant(world) < 0.0f};
    // Offers the position a new batch would take; a known key keeps its old one. The index holds
    // positions, not pointers, since batches_ may move its elements as it grows.
    auto [found, inserted] = index_.try_emplace(key, batches_.size());
    if (inserted) {
        batches_.push_back({key, &shape, look, {}, 0, 0.0f});
    }
    Batch& batch = batches_[found->second];
    // Set on every add, so a batch kept from an earlier frame doesn't hold on to an old shape
    // pointer or look. Only the pointer is stored: the shape must live until the batch is drawn.
    batch.shape = &shape;
    batch.look = look;
    batch.worlds.push_back(world);
}

void SceneBatcher::prepare(const vec3& cameraPosition) {
    instances_.clear();
    transparentOrder_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& batch = batches_[i];
        if (batch.worlds.empty()) {
            continue;
        }
        // Read before the batch's matrices are added: after a first batch of 3 instances, the next
        // starts at 3.
        batch.instanceBase = instances_.size();
        // Opaque surfaces go near to far, so hidden fragments fail the depth test before
        // shading; blending needs far to near, also inside one instanced call.
        depthOrder_.clear();
        for (size_t k = 0; k < batch.worlds.size(); ++k) {
            depthOrder_.emplace_back(squaredDistance(batch.worlds[k], cameraPosition), k);
        }
        if (batch.look.transparent) {
            std::sort(depthOrder_.begin(), depthOrder_.end(), std::greater<>());
            // Sorted in falling order, so the front is the farthest instance.
            batch.farthest = depthOrder_.front().first;
            transparentOrder_.push_back(i);
        } else {
            std::sort(depthOrder_.begin(), depthOrder_.end());
        }
        for (const auto& [distance, k] : depthOrder_) {
            instances_.add(batch.worlds[k]);
        }
    }
    instances_.upload();
    // Whole batches go by their farthest instance: one reaching 100 is drawn before one reaching
    // 25.
    std::sort(transparentOrder_.begin(), transparentOrder_.end(),
              [this](size_t a, size_t b) { return batches_[a].farthest > batches_[b].farthest; });
}

void SceneBatcher::drawOpaque(SceneProgram& program, const BatchView& view, DrawTally& tally) const {
    // The matrices here are full world transforms, so the anchor is the identity.
    program.setAnchor(mat4());
    // Variant by variant, so the program changes at most once per variant.
    for (size_t variant = 0; variant < SceneProgram::kVariants; ++variant) {
        for (const Batch& batch : batches_) {
            if (!batch.worlds.empty() && !batch.look.transparent &&
                SceneProgram::variantOf(shadingOf(batch.look, *batch.shape, view.shortcuts.lightCorners)) == variant) {
                drawBatch(program, batch, view, tally);
            }
        }
    }
}

void SceneBatcher::drawTransparent(SceneProgram& program, const BatchView& view, DrawTally& tally) {
    program.setAnchor(mat4());
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes a transparent surface can't hide another that is drawn after it. The
    // mask is turned on again below for later passes.
    glDepthMask(GL_FALSE);
    for (const size_t i : transparentOrder_) {
        drawBatch(program, batches_[i], view, tally);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Comes after the draws, which take their instance counts from the lists it empties.
    forgetUnusedBatches();
}

void SceneBatcher::drawBatch(SceneProgram& program, const Batch& batch, const BatchView& view,
                             DrawTally& tally) const {
    useLook(program, batch.look, shadingOf(batch.look, *batch.shape, view.shortcuts.lightCorners),
            view.whiteTexture);
    const bool culling = mayCullBackFaces(*batch.shape, batch.look, batch.key.mirrored, view.shortcuts.cullBackFaces);
    setBackFaceCulling(culling);
    // Bound before the attributes, which are recorded in the vertex array bound at that moment.
    batch.key.mesh->bind();
    instances_.bindAttributes(SceneProgram::kWorldLocation, batch.instanceBase);
    const auto count = static_cast<int>(batch.worlds.size());
    batch.key.mesh->drawInstanced(batch.key.firstIndex, batch.key.indexCount, count);
    tally.add(batch.key.indexCount, count, culling, false);
}

void SceneBatcher::forgetUnusedBatches() {
    // A batch nobody added to this frame may name a mesh that is gone; drop it.
    std::erase_if(batches_, [](const Batch& batch) { return batch.worlds.empty(); });
    // Erasing shifts the later batches down: without batch 1, batch 2 becomes 1. The index is
    // therefore rebuilt from the new positions.
    index_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        batches_[i].worlds.clear();
        index_.emplace(batches_[i].key, i);
    }
}

}  // namespace engine::sdl
