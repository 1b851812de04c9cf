#pragma once

#include <string>

// The player's window size, fullscreen and render preset.
struct GraphicsSettings {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    // Path of an engine render preset.
    std::string fidelity;

    bool differs(const GraphicsSettings& other) const { return !(*this == other); }
    bool operator==(const GraphicsSettings& other) const = default;
};
