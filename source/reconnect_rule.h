#pragma once

// When a lost game-server link is tried again, and when the match is given up. Retries come
// every 250 ms of frame time while the link is down, so no frame ever waits; each doubles the
// back-off, and the one that would reach 5000 gives up instead (12 attempts, about 3 s).
class ReconnectRule {
  public:
    static constexpr int kRetryIntervalMs = 250;
    static constexpr int kGiveUpBackoff = 5000;

    enum class Step { Wait, Retry, GiveUp };

    // A new match: the back-off starts again.
    void startMatch();
    // One frame of a running match.
    Step update(int ms, bool connected);

    int getBackoff() const { return reconnectBackoff; }

  private:
    int reconnectBackoff = 1;
    int downMs = 0;
    int upMs = 0;
};
