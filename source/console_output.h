#pragma once

#include <string_view>

// Standard output shared by the log lines and the direct diagnostics: every
// write goes out whole under one lock, so lines of different threads never mix.
class ConsoleOutput {
  public:
    static void write(std::string_view text);
};
