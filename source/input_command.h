#pragma once

#include <string>

// The player's input of one frame as the server reads it.
struct InputCommand {
    // "xxx" or one of the eight directions "000" to "315".
    std::string direction = "xxx";
    // "x" stand, "r" run, "j" jump.
    std::string movement = "x";
    // "x" none, or one of "A", "1" to "4", "d", "e".
    std::string action = "x";
    // "xxx" or the aim angle in whole degrees, three digits.
    std::string aim = "xxx";
    std::string tail = "0.000000_0.000000_0.000000";

    // The four fixed-width texts joined, then "_" and the tail.
    std::string toText() const { return direction + movement + action + aim + "_" + tail; }
};
