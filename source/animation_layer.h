#pragma once

#include <string>

// One animation layer of a character skin and where it stands in its clip.
struct AnimationLayer {
    int startFrame = 0;
    // -1 means the whole clip, replaced by its frame count when the layer is loaded.
    int endFrame = -1;
    float fps = 0.0f;
    float frame = 0.0f;
    // Weight change per second when blending in or out.
    float blendRate = 5.0f;
    float weight = 0.0f;
    // The weight this layer had left when another action took over.
    float fadeWeight = 0.0f;
    // The action plays to its end before a new state is accepted.
    bool hold = false;
    std::string file;
};
