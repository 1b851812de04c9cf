#pragma once

#include <array>

// The average of the last five frame-rate samples; slots not yet filled count as 0.
class FpsRing {
  public:
    // Stores the sample over the oldest one and returns the new average.
    int add(int sample);

  private:
    std::array<int, 5> samples{};
    int index = 0;
};
