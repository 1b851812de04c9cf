#pragma once

#include <optional>
#include <string_view>

// The text as one whole decimal int: optional "-" and digits, nothing before or after, in range.
std::optional<int> readWholeNumber(std::string_view text);
