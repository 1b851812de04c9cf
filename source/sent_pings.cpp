#include "sent_pings.h"

#include <algorithm>

void SentPings::remember(Clock::time_point sentAt) {
    while (!sent.empty() && (sent.size() >= kMaxRemembered || sentAt - sent.front() > kMaxAge)) {
        sent.pop_front();
    }
    sent.push_back(sentAt);
}

std::optional<int> SentPings::roundTrip(Clock::time_point sentAt, Clock::time_point arrival) {
    const auto found = std::find(sent.begin(), sent.end(), sentAt);
    if (found == sent.end()) {
        return std::nullopt;
    }
    const auto elapsed = arrival - sentAt;
    if (elapsed < Clock::duration::zero() || elapsed > kMaxAge) {
        return std::nullopt;
    }
    // An echo counts once: the same echo coming back again is no new round trip.
    sent.erase(found);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
