#pragma once

#include <string>

// One player's line of the server's scoreboard; the figures are shown as they arrive.
struct ScoreboardRow {
    std::string name;
    int team = 0;
    std::string kills;
    std::string deaths;
    std::string score;

    bool operator==(const ScoreboardRow& other) const = default;
};
