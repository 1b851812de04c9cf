#pragma once

#include "engine/mat4.h"
#include "engine/vec3.h"

namespace engine::sdl {

// Where a sound sits between the listener's ears: -1 left, 1 right, along the listener's
// local x axis. Inside its minimum distance a sound fades towards the middle, so sounds
// meant to be heard everywhere (a huge minimum distance, such as music) are never panned.
float stereoPan(const mat4& listenerWorld, const vec3& sourcePosition, float minDistance);

}  // namespace engine::sdl
