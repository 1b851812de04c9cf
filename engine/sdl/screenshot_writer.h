#pragma once

#include <string>

#include "engine/ivec2.h"

namespace engine::sdl {

// Reads the window's back buffer (before the swap) and writes it as PNG, top row first.
// Returns false with `error` set when the file cannot be written.
bool writeScreenshot(const std::string& path, ivec2 size, std::string& error);

}  // namespace engine::sdl
