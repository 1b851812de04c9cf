/*
 * Finds the nearest surface hit by walking the node tree depth first, using bounding boxes to skip
 * what the segment cannot reach. run() starts at the parentless nodes, visit() descends, and
 * testSurfaces() records hits. Each nearer hit lowers limit_, which prunes the boxes tested after
 * it. The results are not reset between runs, so a query takes a new object.
 */
#include "engine/ray_cast.h"

#include <cmath>
#include <limits>

#include "engine/node_bounds.h"

namespace engine {
namespace {

constexpr float kLimitSlack = 1e-4f;

// A collapsed frame has no inverse; boxes tell nothing about where its hits land.
bool isSingular(const mat4& m) {
    const float determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                              m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                              m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    // Written as a negated comparison so that a NaN determinant counts as singular too.
    return !(std::fabs(determinant) > 1e-30f);
}

}  // namespace

RayCast::RayCast(const vec3& p0, const vec3& p1, int mask)
    : p0_(p0),
      p1_(p1),
      mask_(mask),
      length_((p1 - p0).length()),
      limit_(1.0f + kLimitSlack),
      distance_(std::numeric_limits<float>::infinity()) {}

void RayCast::run() {
    NodeBounds::roots().forEachMet(p0_, p1_ - p0_, limit_, [this](Node& root) {
        // A node with a parent is reached through that parent, whose enabled state and box must be
        // checked first.
        if (root.parentNode() == nullptr) {
            visit(root);
        }
    });
}

bool RayCast::reaches(const vec3& origin, const vec3& direction, const BoundBox& box) const {
    float enter = 0.0f;
    return segmentMeetsBox(origin, direction, box.low, box.high, enter) && enter <= limit_;
}

void RayCast::visit(Node& node) {
    if (!node.isEnabled() || node.isDeleted()) {
        return;
    }
    const BoundBox& local = NodeBounds::of(node);
    if (local.isEmpty()) {
        return;
    }
    const mat4& world = node.getWorldTransform();
    const bool singular = isSingular(world);
    // A singular frame skips the box test, and below its members are walked one by one, since no
    // inverse exists to bring the ray into their space.
    if (!singular && !reaches(p0_, p1_ - p0_, local.transformed(world))) {
        return;
    }
    if (node.isObject()) {
        testSurfaces(static_cast<const Object&>(node));
    }
    BoundsIndex* index = NodeBounds::childIndexOf(node);
    if (index == nullptr || singular) {
        node.forEachMember([this](Node& member) { visit(member); });
        return;
    }
    const mat4 toLocal = world.inverseAffine();
    const vec3 origin = toLocal.transformPoint(p0_);
    // Transforming both ends keeps the segment parameter: under a scale of 2, a direction of (10,
    // 0, 0) becomes (5, 0, 0), yet 0.5 is still the midpoint. So limit_ holds in every frame
    // without conversion.
    const vec3 direction = toLocal.transformPoint(p1_) - origin;
    index->forEachMet(origin, direction, limit_, [this, &node](Node& member) {
        if (member.parentNode() == &node) {
            visit(member);
        }
    });
}

void RayCast::testSurfaces(const Object& object) {
    for (int surface = 0; surface < object.getNumSurfaces(); ++surface) {
        if (!object.getIntersection(surface) || (object.getIntersectionMask(surface) & mask_) == 0) {
            continue;
        }
        vec3 point;
        vec3 normal;
        float distance = 0.0f;
        if (!object.getSurfaceIntersection(p0_, p1_, surface, point, normal, distance)) {
            continue;
        }
        // Within one object an equal distance keeps the earlier surface; between objects the lower
        // worldIndex_ wins, whatever order the index yields them in.
        const bool nearer = distance < distance_ || (distance == distance_ && nearest_ != &object &&
                                                     object.worldIndex_ < nearest_->worldIndex_);
        if (nearer) {
            distance_ = distance;
            nearest_ = &object;
            point_ = point;
            normal_ = normal;
            surface_ = surface;
            // Turns the distance into a segment parameter: a hit at 3 on a ray of length 10 gives
            // 0.3001. A zero-length ray keeps its starting limit.
            if (length_ > 0.0f) {
                limit_ = distance / length_ + kLimitSlack;
            }
        }
    }
}

}  // namespace engine
