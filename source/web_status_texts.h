#pragma once

#include <imgui.h>

#include <string>

// What the player sees of the web service's digits.
class WebStatusTexts {
  public:
    static constexpr int kOnline = 1;
    static constexpr int kInQueue = 2;
    static constexpr int kFoundGame = 3;
    static constexpr int kInGame = 6;
    static constexpr int kConnectedGame = 7;

    // The text of a non-zero error digit; "Unknown" for any digit without one of its own.
    static std::string errorText(int error);
    static std::string statusText(int status);
    static ImVec4 statusColor(int status);
};
