#pragma once

#include <chrono>
#include <string>

// The match clock: the elapsed time the server last reported, counted on from its arrival.
class MatchClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    void setGameTime(int elapsedMs, TimePoint now);
    // Back to "no report yet".
    void reset();
    // "mm:ss", minutes growing past two digits; "00:00" before a report or for a negative time.
    std::string text(TimePoint now) const;

  private:
    int offsetMs_ = -1;
    TimePoint start_{};
};
