/*
 * Holds a camera's lens settings and derives from them both the projection matrix and the picking
 * rays. The setters drop unusable values and keep the old ones, so 0 < near < far and a field of
 * view between 0 and 180 degrees hold for both calculations.
 */
#include "engine/player.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

bool usable(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

Player::Player(TYPE type) : Node(type), controls_(Controls::create()) {}

void Player::setFov(float degrees) {
    if (usable(degrees) && degrees < 180.0f) {
        fov_ = degrees;
    }
}

void Player::setZNear(float distance) {
    // Checked against the current far plane, so order matters: from the defaults, a near of 20000
    // is ignored until far has been raised above it.
    if (usable(distance) && distance < zFar_) {
        zNear_ = distance;
    }
}

void Player::setZFar(float distance) {
    if (usable(distance) && distance > zNear_) {
        zFar_ = distance;
    }
}

mat4 Player::getProjection() const {
    const float focal = 1.0f / std::tan(fov_ * kRadiansPerDegree * 0.5f);
    mat4 projection;
    projection(0, 0) = focal;
    projection(1, 1) = focal;
    // With the next two entries, maps z = -zNear to depth -1 and z = -zFar to 1 after the divide
    // by w, which is -z.
    projection(2, 2) = (zFar_ + zNear_) / (zNear_ - zFar_);
    projection(2, 3) = 2.0f * zFar_ * zNear_ / (zNear_ - zFar_);
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    return projection;
}

vec3 Player::getDirectionFromScreen(int x, int y, int left, int top, int width, int height) const {
    const mat4& world = getWorldTransform();
    const vec3 ahead = world.transformVector(vec3(0, 0, -1)).normalize();
    if (width <= 0 || height <= 0) {
        return ahead;
    }
    const float focal = 1.0f / std::tan(fov_ * kRadiansPerDegree * 0.5f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Pixel centres to normalised device coordinates, y up.
    const float ndcX = (static_cast<float>(x - left) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
    const float ndcY = 1.0f - (static_cast<float>(y - top) + 0.5f) / static_cast<float>(height) * 2.0f;
    // Undoes the projection at depth 1. At 90 degrees focal is 1, so in a 200 x 100 viewport the
    // right edge lies at x = 2.
    const vec3 local(ndcX * aspect / focal, ndcY / focal, -1.0f);
    return world.transformVector(local).normalize();
}

void Player::copyPlayerStateTo(Player& copy) const {
    copyNodeStateTo(copy);
    copy.fov_ = fov_;
    copy.zNear_ = zNear_;
    copy.zFar_ = zFar_;
    copy.controlled_ = controlled_;
}

}  // namespace engine
