/*
 * Overwrites slots in a circle; the average truncates, so a first 60 yields 12.
 */
#include "fps_ring.h"

#include <numeric>

int FpsRing::add(int sample) {
    samples[static_cast<std::size_t>(index)] = sample;
    index = (index + 1) % static_cast<int>(samples.size());
    return std::accumulate(samples.begin(), samples.end(), 0) / static_cast<int>(samples.size());
}
