#pragma once

#include <array>
#include <vector>

#include "animation_layer.h"

// The animation state of one skinned character. Layer numbers are action numbers too.
struct AnimationRecord {
    static constexpr int kIdle = 0;
    static constexpr int kRun = 1;
    static constexpr int kJump = 2;
    static constexpr int kHitGround = 3;
    static constexpr int kDeath = 4;
    static constexpr int kDash = 5;
    static constexpr int kCast = 6;
    static constexpr int kLayerCount = 7;
    static constexpr int kNoOverlay = -1;

    std::array<AnimationLayer, kLayerCount> layers;
    int action = kIdle;
    int previousAction = kIdle;
    int overlay = kNoOverlay;
    // Overlay layers that are fading out, in the order they began to.
    std::vector<int> fading;
    bool actionStarted = false;
    // A hold action (landing, death) is playing.
    bool locked = false;
    bool casting = false;
    bool skinned = true;
};
