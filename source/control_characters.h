#pragma once

#include <string>
#include <string_view>

// Outside text on the console stays on its own line and cannot drive the
// terminal: newline, return and tab become "\n", "\r", "\t", every other
// control byte "\xhh".
void appendEscapingControlCharacters(std::string& line, std::string_view text);
std::string escapeControlCharacters(std::string_view text);
