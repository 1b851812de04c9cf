/*
 * Writes text to standard output and flushes it at once, so a line is not left in the buffer.
 */
#include "console_output.h"

#include <iostream>
#include <mutex>

namespace {
std::mutex outputLock;
}

void ConsoleOutput::write(std::string_view text) {
    std::lock_guard<std::mutex> guard(outputLock);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
}
