/*
 * Shows the match time by adding the steady-clock time since the last report to the reported
 * offset; a negative offset means there is no report to count from.
 */
#include "match_clock.h"

#include <algorithm>

#include "logger.h"

void MatchClock::setGameTime(int elapsedMs, TimePoint now) {
    offsetMs_ = elapsedMs;
    start_ = now;
}

void MatchClock::reset() {
    offsetMs_ = -1;
    start_ = {};
}

std::string MatchClock::text(TimePoint now) const {
    if (offsetMs_ < 0) {
        return "00:00";
    }
    // A report of 61000 ms read 2500 ms later gives 63500 ms, shown as "01:03".
    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count() + offsetMs_;
    if (elapsedMs < 0) {
        return "00:00";
    }
    const long long seconds = elapsedMs / 1000;
    // Two digits each; the minutes of a very long match simply grow.
    const int minutes = static_cast<int>(std::min<long long>(seconds / 60, 999999));
    return logger::zeroPad(minutes, 2) + ":" + logger::zeroPad(static_cast<int>(seconds % 60), 2);
}
