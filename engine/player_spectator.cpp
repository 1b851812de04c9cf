/*
 * Aims a free camera by turning a view direction into a world rotation, and reads the direction
 * back from the world transform.
 */
#include "engine/player_spectator.h"

#include <cmath>

namespace engine {

PlayerSpectatorPtr PlayerSpectator::create() {
    return adopt(std::make_shared<PlayerSpectator>());
}

void PlayerSpectator::setViewDirection(const vec3& direction) {
    const vec3 forward = direction.normalize();
    if (forward == vec3()) {
        return;
    }
    // Straight up or down leaves world +z useless as "up"; world +y takes its place.
    const vec3 worldUp = std::fabs(forward.z) > 0.9999f ? vec3(0, 1, 0) : vec3(0, 0, 1);
    const vec3 right = forward.cross(worldUp).normalize();
    // Both inputs are unit length and perpendicular, so this needs no normalising.
    const vec3 up = right.cross(forward);
    mat4 basis;
    // The view runs along local -z, so the third column is -forward: forward (1, 0, 0) gives right
    // (0, -1, 0) and up (0, 0, 1).
    const vec3 columns[3] = {right, up, -forward};
    for (int column = 0; column < 3; ++column) {
        basis(0, column) = columns[column].x;
        basis(1, column) = columns[column].y;
        basis(2, column) = columns[column].z;
    }
    setWorldRotation(basis.getRotation());
}

vec3 PlayerSpectator::getViewDirection() const {
    return getWorldTransform().transformVector(vec3(0, 0, -1)).normalize();
}

NodePtr PlayerSpectator::cloneNode() const {
    auto copy = create();
    copyPlayerStateTo(*copy);
    return copy;
}

}  // namespace engine
