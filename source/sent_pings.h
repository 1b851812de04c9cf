#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

// The pings this client sent lately, so that only a true echo becomes a round
// trip: a stale, forged or garbled echo is ignored.
class SentPings {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr auto kMaxAge = std::chrono::seconds(10);
    // Pings go out at most every 500 ms of frames; this leaves room for fast frames.
    static constexpr std::size_t kMaxRemembered = 64;

    void remember(Clock::time_point sentAt);
    // The round trip in milliseconds of an echo that arrived at `arrival`, when
    // `sentAt` is a ping sent no more than kMaxAge before; nothing otherwise.
    // The ping is forgotten once its echo is taken.
    std::optional<int> roundTrip(Clock::time_point sentAt, Clock::time_point arrival);

  private:
    std::deque<Clock::time_point> sent;
};
