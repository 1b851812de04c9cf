#pragma once

#include <cstdint>

// The lobby steps' clock of the web-communication thread: whole milliseconds
// handed to each step, with the sub-millisecond rest carried so that the poll's
// countdown does not drift, and the sleep that paces the steps.
class WebPacer {
  public:
    static constexpr std::int64_t kLobbyStepMicros = 33333;

    // The milliseconds of a step `elapsedMicros` after the last one.
    int stepMilliseconds(std::int64_t elapsedMicros);
    // How long to sleep after a step that took `stepMicros`.
    static std::int64_t sleepMicros(std::int64_t stepMicros) {
        return stepMicros < kLobbyStepMicros ? kLobbyStepMicros - stepMicros : 0;
    }

  private:
    std::int64_t carryMicros = 0;
};
