#pragma once

#include <array>

// The last three round trips of the game connection and the one-way delay
// estimate derived from them (half their mean, whole milliseconds). The entity
// parsers shift the server's timers by the estimate.
class LatencyRing {
  public:
    // Round trips beyond this are a stale or forged echo, not a delay.
    static constexpr int kMaxRoundTripMs = 10000;

    // Stores one round trip; false, and nothing changes, when it lies outside
    // 0 to kMaxRoundTripMs.
    bool addRoundTrip(int milliseconds);

    int estimate() const { return estimateMs; }
    const std::array<int, 3>& samples() const { return samplesMs; }

  private:
    std::array<int, 3> samplesMs{20, 20, 20};
    int nextIndex = 0;
    int estimateMs = 10;
};
