#pragma once

#include <string>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/object.h"

namespace engine {

class ObjectMeshSkinned;
using ObjectMeshSkinnedPtr = Ptr<ObjectMeshSkinned>;

// A mesh whose named parts are moved by animation layers. Each layer has a clip, an enable flag,
// a weight, a frame and the pose they give; the shown pose is the weighted blend of the enabled
// layers with a weight above zero.
class ObjectMeshSkinned : public Object {
  public:
    // Layer 0 exists from the start. A missing file gives no surfaces and a warning.
    static ObjectMeshSkinnedPtr create(const char* path);
    static ObjectMeshSkinnedPtr cast(const NodePtr& node) { return node.cast<ObjectMeshSkinned>(); }

    int getNumLayers() const { return static_cast<int>(layers_.size()); }
    // Appends a layer and returns its number.
    int addLayer();
    // Layer numbers out of range are ignored by every call below, and read as zeros.
    void setLayerAnimationFilePath(int layer, const char* path);
    const std::string& getLayerAnimationFilePath(int layer) const;
    // 0 while the layer has no clip.
    int getLayerNumFrames(int layer) const;
    void setLayer(int layer, bool enabled, float weight);
    bool isLayerEnabled(int layer) const;
    float getLayerWeight(int layer) const;
    // The frame wraps into the clip; its pose becomes the layer's pose.
    void setLayerFrame(int layer, float frame);
    float getLayerFrame(int layer) const;
    // dest's pose := blend of a's and b's poses by `weight` (0 gives a, 1 gives b).
    void lerpLayer(int dest, int a, int b, float weight);
    const Pose& getLayerPose(int layer) const;

    // The part's transform in the shown pose, relative to the object.
    PartPose getPartPose(const std::string& part) const;

    explicit ObjectMeshSkinned(MeshPtr mesh);

  protected:
    NodePtr cloneNode() const override;

  private:
    struct Layer {
        std::string path;
        AnimationClipPtr clip;
        bool enabled = false;
        float weight = 0.0f;
        float frame = 0.0f;
        Pose pose;
    };

    bool hasLayer(int layer) const { return layer >= 0 && layer < getNumLayers(); }

    std::vector<Layer> layers_;
};

}  // namespace engine
