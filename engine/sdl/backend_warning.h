#pragma once

#include <string_view>

namespace engine::sdl {

// One warning line on standard output. Control characters (from file names, driver texts)
// are written as \xNN so a line can never be split or forged.
void backendWarning(std::string_view text);

}  // namespace engine::sdl
