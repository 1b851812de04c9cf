#pragma once

#include <string>

// One value of an entity's stat list: a maximum, the server's current value and
// the value the gauges show, which walks toward the current one a step a frame.
struct EntityStat {
    std::string name;
    int index = 0;
    int max = 0;
    int current = 0;
    int shown = -1;
};
