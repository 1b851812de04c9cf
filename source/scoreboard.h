#pragma once

#include <vector>

#include "scoreboard_row.h"

class InterfaceSizing;
class WidgetKit;

// Every player of the match with kills, deaths and score, by team and name.
class Scoreboard {
  public:
    Scoreboard(InterfaceSizing& sizing, WidgetKit& widgets) : sizing(sizing), widgets(widgets) {}

    // Sorts the rows in place first.
    void draw(std::vector<ScoreboardRow>& rows);

    // Team 1 before team 2, then the name byte by byte.
    static bool scoreboardOrder(const ScoreboardRow& a, const ScoreboardRow& b);

  private:
    InterfaceSizing& sizing;
    WidgetKit& widgets;
};
