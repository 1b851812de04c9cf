#pragma once

#include <array>

#include "engine/mat4.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine::sdl {

// The six planes of a camera's view volume in world space, to skip what cannot be seen
// before it costs vertex work.
class ViewFrustum {
  public:
    // From projection x view (OpenGL clip space).
    void set(const mat4& viewProjection);
    // Conservative: true unless the sphere lies wholly outside one plane.
    bool intersectsSphere(const vec3& centre, float radius) const;

  private:
    std::array<vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0; xyz normalised
};

}  // namespace engine::sdl
