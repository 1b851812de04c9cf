#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/engine_object.h"
#include "engine/ptr.h"
#include "engine/quat.h"
#include "engine/vec3.h"

namespace engine {

// One rigid transform of a mesh part.
struct PartPose {
    vec3 position;
    quat rotation;
    vec3 scale{1.0f};

    static PartPose lerp(const PartPose& a, const PartPose& b, float weight);
};

// Poses by part (mesh surface) name; a part that is not listed stands in its bind pose.
using Pose = std::map<std::string, PartPose>;

// An ".anim" clip: a number of frames, and for each animated part one pose per frame.
class AnimationClip : public EngineObject {
  public:
    // Shared per resolved path. A missing or broken file gives an empty handle and one warning.
    static Ptr<AnimationClip> load(const std::string& path);
    static void clearCache();

    int getNumFrames() const { return numFrames_; }
    // The pose at a fractional frame, wrapped into the clip and blended between whole frames
    // (the last frame blends into the first).
    Pose sample(float frame) const;

  private:
    bool read(const std::string& path);

    int numFrames_ = 0;
    std::map<std::string, std::vector<PartPose>> tracks_;
};

using AnimationClipPtr = Ptr<AnimationClip>;

}  // namespace engine
