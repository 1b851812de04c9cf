#include "engine/sdl/scene_batcher.h"

#include <algorithm>
#include <functional>

namespace engine::sdl {

namespace {

float squaredDistance(const mat4& world, const vec3& point) {
    const vec3 offset = world.getTranslation() - point;
    return offset.dot(offset);
}

}  // namespace

size_t SceneBatcher::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<const void*>()(key.mesh);
    hash = hash * 31 + std::hash<const void*>()(key.material);
    hash = hash * 31 + static_cast<size_t>(key.firstIndex);
    return hash * 31 + static_cast<size_t>(key.indexCount);
}

void SceneBatcher::add(const GpuMesh* mesh, int firstIndex, int indexCount, const void* materialKey,
                       const SurfaceLook& look, const mat4& world) {
    if (mesh == nullptr || indexCount <= 0) {
        return;
    }
    const Key key{mesh, firstIndex, indexCount, materialKey};
    auto [found, inserted] = index_.try_emplace(key, batches_.size());
    if (inserted) {
        batches_.push_back({key, look, {}, 0, 0.0f});
    }
    Batch& batch = batches_[found->second];
    batch.look = look;
    batch.worlds.push_back(world);
}

void SceneBatcher::draw(const SceneProgram& program, const vec3& cameraPosition, GLuint whiteTexture) {
    instances_.clear();
    transparentOrder_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& batch = batches_[i];
        if (batch.worlds.empty()) {
            continue;
        }
        batch.instanceBase = instances_.size();
        // Opaque surfaces go near to far, so hidden fragments fail the depth test before
        // shading; blending needs far to near, also inside one instanced call.
        depthOrder_.clear();
        for (size_t k = 0; k < batch.worlds.size(); ++k) {
            depthOrder_.emplace_back(squaredDistance(batch.worlds[k], cameraPosition), k);
        }
        if (batch.look.transparent) {
            std::sort(depthOrder_.begin(), depthOrder_.end(), std::greater<>());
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

    lastDrawCalls_ = 0;
    lastInstances_ = instances_.size();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes come from outside with either winding; both faces are drawn.
    glDisable(GL_CULL_FACE);
    for (const Batch& batch : batches_) {
        if (!batch.worlds.empty() && !batch.look.transparent) {
            drawBatch(program, batch, whiteTexture);
        }
    }
    std::sort(transparentOrder_.begin(), transparentOrder_.end(),
              [this](size_t a, size_t b) { return batches_[a].farthest > batches_[b].farthest; });
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const size_t i : transparentOrder_) {
        drawBatch(program, batches_[i], whiteTexture);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    forgetUnusedBatches();
}

void SceneBatcher::drawBatch(const SceneProgram& program, const Batch& batch, GLuint whiteTexture) {
    glActiveTexture(GL_TEXTURE0 + SceneProgram::kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, batch.look.texture != 0 ? batch.look.texture : whiteTexture);
    program.setSurface(batch.look.colour, batch.look.lit);
    batch.key.mesh->bind();
    instances_.bindAttributes(SceneProgram::kWorldLocation, batch.instanceBase);
    batch.key.mesh->drawInstanced(batch.key.firstIndex, batch.key.indexCount,
                                  static_cast<int>(batch.worlds.size()));
    ++lastDrawCalls_;
}

void SceneBatcher::forgetUnusedBatches() {
    // A batch nobody added to this frame may name a mesh that is gone; drop it.
    std::erase_if(batches_, [](const Batch& batch) { return batch.worlds.empty(); });
    index_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        batches_[i].worlds.clear();
        index_.emplace(batches_[i].key, i);
    }
}

}  // namespace engine::sdl
