#pragma once

#include <string>

// One received chat line as the chat shows it.
struct ChatMessage {
    bool fromOtherTeam = false;
    // " o" for a line to everybody, "" for a team line.
    std::string marker;
    std::string sender;
    std::string text;
};
