/*
 * Builds, combines and applies rotations held as unit quaternions. In a product a * b, b turns the
 * vector first. Angles enter and leave in degrees, with the trigonometry done in radians. Products
 * are not renormalised, so rounding drift stays until normalize() is called.
 */
#include "engine/quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

}  // namespace

quat::quat(const vec3& axis, float degrees) {
    const vec3 unit = axis.normalize();
    // A quaternion acts on a vector from both sides, so it holds half the angle: 90 degrees about
    // z gives z = w = 0.707.
    const float half = degrees * kRadiansPerDegree * 0.5f;
    const float s = std::sin(half);
    x = unit.x * s;
    y = unit.y * s;
    z = unit.z * s;
    w = std::cos(half);
}

quat::quat(float xDegrees, float yDegrees, float zDegrees) {
    *this = quat(vec3(0, 0, 1), zDegrees) * quat(vec3(0, 1, 0), yDegrees) * quat(vec3(1, 0, 0), xDegrees);
}

quat quat::operator*(const quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

vec3 quat::operator*(const vec3& v) const {
    // v + 2w(u x v) + 2u x (u x v), the sandwich product without building quaternions.
    const vec3 u(x, y, z);
    const vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

quat quat::normalize() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // The negated test also catches NaN; both zero and NaN lengths give the identity.
    if (!(length > 0.0f)) {
        return {};
    }
    return {x / length, y / length, z / length, w / length};
}

float quat::getAngle(const vec3& axis) const {
    const float along = vec3(x, y, z).dot(axis.normalize());
    // Doubling atan2 can reach 360 either way, hence the wrap: 270 degrees about the axis has half
    // angle 135, doubles to 270 and comes out as -90.
    float degrees = 2.0f * std::atan2(along, w) / kRadiansPerDegree;
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

quat quat::slerp(const quat& a, const quat& b, float t) {
    quat to = b;
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0.0f) {  // the shorter way round
        to = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float from = 1.0f - t;
    float toWeight = t;
    // For nearly equal rotations the sine nears zero and the division would lose precision, so the
    // plain weights 1 - t and t stay.
    if (cosine < 0.9995f) {
        const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        const float sine = std::sin(angle);
        from = std::sin(from * angle) / sine;
        toWeight = std::sin(t * angle) / sine;
    }
    return quat(a.x * from + to.x * toWeight, a.y * from + to.y * toWeight, a.z * from + to.z * toWeight,
                a.w * from + to.w * toWeight)
        .normalize();
}

}  // namespace engine
