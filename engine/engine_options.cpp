/*
 * Scans the command line once, left to right, and collects problems as text instead of stopping,
 * so one bad option does not hide the rest. When an option is repeated, the last good value wins.
 */
#include "engine/engine_options.h"

#include <charconv>
#include <cstring>

namespace engine {

EngineOptions EngineOptions::parse(int argc, const char* const* argv) {
    EngineOptions options;
    // Takes the index by reference and moves it onto the value, so the loop does not read that
    // value as an option. In "--data --headless" the folder becomes "--headless" and headless
    // stays off.
    auto valueAfter = [&](int& i, const char* option) -> const char* {
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            options.errors.push_back(std::string(option) + " needs a value");
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument == nullptr) {
            continue;
        }
        if (std::strcmp(argument, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(argument, "--frames") == 0) {
            if (const char* value = valueAfter(i, argument)) {
                int frames = 0;
                const char* end = value + std::strlen(value);
                const auto [at, error] = std::from_chars(value, end, frames);
                // The whole text must be a number: "12x" parses as 12 but stops at the x, so it is
                // refused, as are 0 and a value too big for int.
                if (error != std::errc() || at != end || frames < 1) {
                    options.errors.push_back(std::string("--frames needs a positive whole number, not \"") +
                                             value + "\"");
                } else {
                    options.frameLimit = frames;
                }
            }
        } else if (std::strcmp(argument, "--screenshot") == 0) {
            if (const char* value = valueAfter(i, argument)) {
                options.screenshot = value;
            }
        } else if (std::strcmp(argument, "--data") == 0) {
            if (const char* value = valueAfter(i, argument)) {
                options.dataFolder = value;
            }
        }
    }
    return options;
}

}  // namespace engine
