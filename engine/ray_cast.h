#pragma once

#include "engine/bound_box.h"
#include "engine/object.h"

namespace engine {

// One world ray: the nearest hit between two points on an enabled, intersectable surface whose
// mask shares a bit with the query's. Disabled subtrees are passed over at once and subtrees whose
// box the segment misses, or meets only beyond the nearest hit so far, are not opened. Equal
// distances go to the node made earliest in the world's list, as a walk over that list finds.
class RayCast {
  public:
    RayCast(const vec3& p0, const vec3& p1, int mask);

    // Runs the query over the world's roots.
    void run();

    const Object* nearest() const { return nearest_; }
    const vec3& point() const { return point_; }
    const vec3& normal() const { return normal_; }
    int surface() const { return surface_; }

  private:
    void visit(Node& node);
    void testSurfaces(const Object& object);
    // Whether the segment meets the box before the nearest hit so far.
    bool reaches(const vec3& origin, const vec3& direction, const BoundBox& box) const;

    vec3 p0_;
    vec3 p1_;
    int mask_;
    float length_;
    // Segment parameter beyond which nothing can be nearer than the nearest hit, with slack for
    // rounding between frames.
    float limit_;
    const Object* nearest_ = nullptr;
    float distance_;
    vec3 point_;
    vec3 normal_;
    int surface_ = -1;
};

}  // namespace engine
