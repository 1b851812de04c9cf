/*
 * Makes hit records and overwrites all three fields together, so a reused record never mixes two
 * hits.
 */
#include "engine/world_intersection.h"

namespace engine {

Ptr<WorldIntersection> WorldIntersection::create() {
    return makePtr<WorldIntersection>();
}

void WorldIntersection::set(const vec3& point, const vec3& normal, int surface) {
    point_ = point;
    normal_ = normal;
    surface_ = surface;
}

}  // namespace engine
