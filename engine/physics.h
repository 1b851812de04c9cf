#pragma once

#include "engine/vec3.h"

namespace engine {

// The scene has no bodies, so gravity is only kept for whoever asks.
class Physics {
  public:
    static void setGravity(const vec3& gravity);
    static const vec3& getGravity();
};

}  // namespace engine
