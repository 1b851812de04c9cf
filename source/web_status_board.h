#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// The player's web status and the last error text, shared by every thread of the
// web flow. Status-changing requests take a sequence number when they are sent;
// a reply older than one already applied is dropped, so a slow status request
// cannot undo a join that came back after it.
class WebStatusBoard {
  public:
    enum class Outcome {
        applied,
        unchanged,    // in a game, the service still reports the game
        forceUnload,  // in a game, the service reports a status before it: applied, the match must go
        stale,        // a newer reply was applied already
    };

    int getWebStatus() const;
    std::string getWebErrorText() const;
    // Sets the status and clears the error text.
    void setWebStatus(int status);
    void setWebErrorText(std::string text);

    std::uint64_t nextSequence();
    // A command's status digit.
    Outcome applyCommandStatus(std::uint64_t sequence, int status);
    // A status request's digit: in a game only a status before 6 counts, and ends the match.
    Outcome applyPolledStatus(std::uint64_t sequence, int status);

  private:
    bool isStale(std::uint64_t sequence) const { return sequence < lastApplied; }
    void store(std::uint64_t sequence, int status);

    mutable std::mutex webStatusMutex;
    int webStatus = 0;
    std::string webErrorText;
    std::uint64_t sequences = 0;
    std::uint64_t lastApplied = 0;
};
