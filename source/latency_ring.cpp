/*
 * Overwrites the oldest of three samples in turn and refreshes the estimate with each accepted
 * one.
 */
#include "latency_ring.h"

bool LatencyRing::addRoundTrip(int milliseconds) {
    if (milliseconds < 0 || milliseconds > kMaxRoundTripMs) {
        return false;
    }
    samplesMs[static_cast<std::size_t>(nextIndex)] = milliseconds;
    nextIndex = (nextIndex + 1) % static_cast<int>(samplesMs.size());
    // Samples 20, 40 and 60 give 120 / 6 = 20.
    estimateMs = (samplesMs[0] + samplesMs[1] + samplesMs[2]) / 6;
    return true;
}
