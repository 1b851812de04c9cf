#include "web_pacer.h"

int WebPacer::stepMilliseconds(std::int64_t elapsedMicros) {
    if (elapsedMicros < 0) {
        elapsedMicros = 0;
    }
    std::int64_t milliseconds = elapsedMicros / 1000;
    carryMicros += elapsedMicros % 1000;
    // Only a carry above a whole millisecond is handed on.
    if (carryMicros > 1000) {
        milliseconds += carryMicros / 1000;
        carryMicros %= 1000;
    }
    return static_cast<int>(milliseconds);
}
