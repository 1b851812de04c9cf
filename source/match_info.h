#pragma once

#include <string>

class InterfaceSizing;

// The top panels of a match: clock, frame rate and round trip at the top right, the two team
// scores at the top centre.
class MatchInfo {
  public:
    explicit MatchInfo(InterfaceSizing& sizing) : sizing(sizing) {}

    void draw(const std::string& clockText, int fps, int ping, const std::string& teamScore1,
              const std::string& teamScore2);

  private:
    void drawStats(const std::string& clockText, int fps, int ping);
    void drawScores(const std::string& teamScore1, const std::string& teamScore2);

    InterfaceSizing& sizing;
};
