/*
 * Builds the line in memory and prints it once, flushed at once.
 */
#include "engine/sdl/backend_warning.h"

#include <cstdio>
#include <string>

namespace engine::sdl {

void backendWarning(std::string_view text) {
    std::string line = "sdl: ";
    for (const char c : text) {
        // Unsigned, so bytes above 0x7F do not compare as negative and pass unescaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace engine::sdl
