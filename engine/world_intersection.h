#pragma once

#include "engine/engine_object.h"
#include "engine/ptr.h"
#include "engine/vec3.h"

namespace engine {

// Where a world ray met an object: the point, the surface's normal there and which surface.
class WorldIntersection : public EngineObject {
  public:
    static Ptr<WorldIntersection> create();

    const vec3& getPoint() const { return point_; }
    const vec3& getNormal() const { return normal_; }
    int getSurface() const { return surface_; }

    void set(const vec3& point, const vec3& normal, int surface);

  private:
    vec3 point_;
    vec3 normal_;
    int surface_ = -1;
};

using WorldIntersectionPtr = Ptr<WorldIntersection>;

}  // namespace engine
