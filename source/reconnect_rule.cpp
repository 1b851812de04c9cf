/*
 * Counts frame time on each side of the link and doubles a back-off per failed interval until it
 * gives up.
 */
#include "reconnect_rule.h"

void ReconnectRule::startMatch() {
    reconnectBackoff = 1;
    downMs = 0;
    upMs = 0;
}

ReconnectRule::Step ReconnectRule::update(int ms, bool connected) {
    if (connected) {
        downMs = 0;
        // Only 250 ms of unbroken connection reset the back-off; a shorter one keeps it.
        if (upMs < kRetryIntervalMs) {
            upMs += ms;
            if (upMs >= kRetryIntervalMs) {
                reconnectBackoff = 1;
            }
        }
        return Step::Wait;
    }
    upMs = 0;
    downMs += ms;
    if (downMs < kRetryIntervalMs) {
        return Step::Wait;
    }
    downMs = 0;
    if (reconnectBackoff >= kGiveUpBackoff) {
        return Step::GiveUp;
    }
    reconnectBackoff *= 2;
    return reconnectBackoff >= kGiveUpBackoff ? Step::GiveUp : Step::Retry;
}
