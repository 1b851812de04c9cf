#include "engine/sound_attenuation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float soundAttenuation(float distance, float minDistance, float maxDistance) {
    // A maximum below the minimum cuts the sound off there.
    const float fullUntil = std::min(minDistance, maxDistance);
    if (std::isnan(distance) || distance > maxDistance) {
        return 0.0f;
    }
    if (distance <= fullUntil) {
        return 1.0f;
    }
    const float share = (maxDistance - distance) / (maxDistance - fullUntil);
    // Infinite distances give inf / inf.
    return std::isnan(share) ? 1.0f : share;
}

}  // namespace engine
