/*
 * Stores one pose per animation layer and blends those poses on request, part by part. Choosing a
 * clip or a frame samples the clip into the layer's pose, while lerpLayer writes a pose directly,
 * so whichever ran last decides what the layer holds. getPartPose then mixes the layers without
 * changing them. Setters do nothing once the node is deleted, but getters go on reading the stored
 * layers.
 */
#include "engine/object_mesh_skinned.h"

#include <cmath>

namespace engine {
namespace {

// The getters return references, so their answers for an unknown layer must outlive the call.
const std::string kNoPath;
const Pose kNoPose;

}  // namespace

ObjectMeshSkinned::ObjectMeshSkinned(MeshPtr mesh)
    : Object(OBJECT_MESH_SKINNED, std::move(mesh)), layers_(1) {}

ObjectMeshSkinnedPtr ObjectMeshSkinned::create(const char* path) {
    return adopt(std::make_shared<ObjectMeshSkinned>(Mesh::load(path != nullptr ? path : "")));
}

int ObjectMeshSkinned::addLayer() {
    if (isDeleted()) {
        // No layer has this number, so the other calls ignore it if it is passed on.
        return -1;
    }
    layers_.emplace_back();
    return getNumLayers() - 1;
}

void ObjectMeshSkinned::setLayerAnimationFilePath(int layer, const char* path) {
    if (isDeleted() || !hasLayer(layer)) {
        return;
    }
    Layer& target = layers_[static_cast<size_t>(layer)];
    target.path = path != nullptr ? path : "";
    target.clip = AnimationClip::load(target.path);
    // The frame set earlier is kept and sampled in the new clip. Without a clip the pose is
    // emptied, which makes every part read as a default PartPose.
    target.pose = target.clip ? target.clip->sample(target.frame) : Pose();
}

const std::string& ObjectMeshSkinned::getLayerAnimationFilePath(int layer) const {
    return hasLayer(layer) ? layers_[static_cast<size_t>(layer)].path : kNoPath;
}

int ObjectMeshSkinned::getLayerNumFrames(int layer) const {
    if (!hasLayer(layer)) {
        return 0;
    }
    const AnimationClipPtr& clip = layers_[static_cast<size_t>(layer)].clip;
    return clip ? clip->getNumFrames() : 0;
}

void ObjectMeshSkinned::setLayer(int layer, bool enabled, float weight) {
    if (!isDeleted() && hasLayer(layer)) {
        layers_[static_cast<size_t>(layer)].enabled = enabled;
        layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? weight : 0.0f;
    }
}

bool ObjectMeshSkinned::isLayerEnabled(int layer) const {
    return hasLayer(layer) && layers_[static_cast<size_t>(layer)].enabled;
}

float ObjectMeshSkinned::getLayerWeight(int layer) const {
    return hasLayer(layer) ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void ObjectMeshSkinned::setLayerFrame(int layer, float frame) {
    if (isDeleted() || !hasLayer(layer)) {
        return;
    }
    Layer& target = layers_[static_cast<size_t>(layer)];
    target.frame = std::isfinite(frame) ? frame : 0.0f;
    // Without a clip only the number changes, so a pose written by lerpLayer stays. With one, that
    // pose is overwritten.
    if (target.clip) {
        target.pose = target.clip->sample(target.frame);
    }
}

float ObjectMeshSkinned::getLayerFrame(int layer) const {
    return hasLayer(layer) ? layers_[static_cast<size_t>(layer)].frame : 0.0f;
}

void ObjectMeshSkinned::lerpLayer(int dest, int a, int b, float weight) {
    if (isDeleted() || !hasLayer(dest) || !hasLayer(a) || !hasLayer(b)) {
        return;
    }
    const Pose& from = layers_[static_cast<size_t>(a)].pose;
    const Pose& to = layers_[static_cast<size_t>(b)].pose;
    // Built apart from the layers because dest may be the same layer as a or b, whose poses are
    // still being read.
    Pose blended;
    // A part missing from one side blends with its bind pose.
    for (const auto& [part, pose] : from) {
        const auto other = to.find(part);
        blended[part] = PartPose::lerp(pose, other != to.end() ? other->second : PartPose(), weight);
    }
    for (const auto& [part, pose] : to) {
        if (!from.contains(part)) {
            blended[part] = PartPose::lerp(PartPose(), pose, weight);
        }
    }
    layers_[static_cast<size_t>(dest)].pose = std::move(blended);
}

const Pose& ObjectMeshSkinned::getLayerPose(int layer) const {
    return hasLayer(layer) ? layers_[static_cast<size_t>(layer)].pose : kNoPose;
}

PartPose ObjectMeshSkinned::getPartPose(const std::string& part) const {
    // Blend the enabled layers one after another, each by its share of the weight so far.
    PartPose result;
    float total = 0.0f;
    for (const Layer& layer : layers_) {
        // Skipping weights of zero or less keeps total above zero for the division below.
        if (!layer.enabled || !(layer.weight > 0.0f)) {
            continue;
        }
        const auto found = layer.pose.find(part);
        const PartPose pose = found != layer.pose.end() ? found->second : PartPose();
        total += layer.weight;
        // The first layer used gets share 1 and replaces the initial pose. Weights 1, 1 and 2 give
        // shares 1, 1/2 and 2/4, so the layers end up counting for 1/4, 1/4 and 1/2.
        result = PartPose::lerp(result, pose, layer.weight / total);
    }
    return result;
}

NodePtr ObjectMeshSkinned::cloneNode() const {
    auto copy = adopt(std::make_shared<ObjectMeshSkinned>(getMesh()));
    copyObjectStateTo(*copy);
    // Copies the poses too, so blends made by lerpLayer survive without sampling again.
    copy->layers_ = layers_;
    return copy;
}

}  // namespace engine
