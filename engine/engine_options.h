#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine's own command-line options; anything else on the line is left alone.
struct EngineOptions {
    bool headless = false;   // --headless
    int frameLimit = 0;      // --frames N: quit after N frames; 0 runs until quit
    std::string screenshot;  // --screenshot FILE: the last frame as PNG
    std::string dataFolder;  // --data DIR; empty: the default
    std::vector<std::string> errors;

    // A bad value (a missing argument, a frame count that is not a positive number) is
    // reported in `errors` and the option keeps its default.
    static EngineOptions parse(int argc, const char* const* argv);
};

}  // namespace engine
