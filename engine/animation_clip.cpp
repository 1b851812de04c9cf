/*
 * Reads clips from JSON, shares them through a cache keyed by resolved path, and blends poses out
 * of them. load() hands the cache a function that runs read() on a new clip. read() stores a track
 * only when it has exactly one key per frame, and sample() relies on that to index every track
 * without a check.
 */
#include "engine/animation_clip.h"

#include <cmath>
#include <cstdio>

#include "engine/data_folder.h"
#include "engine/json_file.h"
#include "engine/resource_cache.h"

namespace engine {
namespace {

// A clip longer than this is not one of ours.
constexpr int kMaxFrames = 100000;

ResourceCache<AnimationClip>& cache() {
    static ResourceCache<AnimationClip> clips;
    return clips;
}

}  // namespace

// Position and scale blend linearly while the rotation follows the arc; weight 0 gives a and
// weight 1 gives b.
PartPose PartPose::lerp(const PartPose& a, const PartPose& b, float weight) {
    return {a.position + (b.position - a.position) * weight, quat::slerp(a.rotation, b.rotation, weight),
            a.scale + (b.scale - a.scale) * weight};
}

AnimationClipPtr AnimationClip::load(const std::string& path) {
    const std::string resolved = DataFolder::resolve(path);
    return cache().get(resolved, [&] {
        auto clip = makePtr<AnimationClip>();
        // A failed read yields an empty handle, so a half-filled clip never gets out.
        return clip->read(resolved) ? clip : AnimationClipPtr();
    });
}

void AnimationClip::clearCache() {
    cache().clear();
}

bool AnimationClip::read(const std::string& path) {
    nlohmann::json document;
    if (!JsonFile::read(path, "Animation", document)) {
        return false;
    }
    numFrames_ = JsonFile::getInt(document, "frames", 0);
    if (numFrames_ < 1 || numFrames_ > kMaxFrames) {
        std::printf("Animation: \"%s\" needs 1 to %d frames\n", path.c_str(), kMaxFrames);
        return false;
    }
    const auto parts = document.find("parts");
    if (parts == document.end() || !parts->is_object()) {
        return true;  // a clip that moves nothing
    }
    for (const auto& [name, keys] : parts->items()) {
        if (!keys.is_array() || keys.size() != static_cast<size_t>(numFrames_)) {
            std::printf("Animation: part \"%s\" of \"%s\" needs one key per frame; dropped\n", name.c_str(),
                        path.c_str());
            continue;
        }
        std::vector<PartPose>& track = tracks_[name];
        track.reserve(keys.size());
        for (const auto& key : keys) {
            track.push_back({JsonFile::getVec3(key, "position", vec3()), JsonFile::getEuler(key, "rotation"),
                             JsonFile::getVec3(key, "scale", vec3(1.0f))});
        }
    }
    return true;
}

Pose AnimationClip::sample(float frame) const {
    Pose pose;
    if (numFrames_ < 1 || !std::isfinite(frame)) {
        return pose;
    }
    // Also wraps negative frames: with 10 frames, -0.5 becomes 9.5, which blends frame 9 and frame
    // 0 by half.
    const float wrapped =
        frame - std::floor(frame / static_cast<float>(numFrames_)) * static_cast<float>(numFrames_);
    // Rounding can leave a tiny negative frame at exactly the frame count; the remainder brings
    // that back to 0.
    const int first = static_cast<int>(wrapped) % numFrames_;
    const int second = (first + 1) % numFrames_;
    const float weight = wrapped - std::floor(wrapped);
    for (const auto& [name, track] : tracks_) {
        pose[name] =
            PartPose::lerp(track[static_cast<size_t>(first)], track[static_cast<size_t>(second)], weight);
    }
    return pose;
}

}  // namespace engine
