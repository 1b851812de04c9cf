#pragma once

namespace engine {

// How much of a sound reaches a listener `distance` away: 1 up to `minDistance`, 0 from
// `maxDistance` on, linear in between. When the two meet (global sounds use 9999 for both)
// the sound is whole up to that distance and silent beyond, never NaN.
float soundAttenuation(float distance, float minDistance, float maxDistance);

}  // namespace engine
