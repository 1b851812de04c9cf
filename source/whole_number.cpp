/*
 * Parses with from_chars and accepts the number just when the whole text was consumed; "12a" and
 * "+5" give nothing.
 */
#include "whole_number.h"

#include <charconv>
#include <system_error>

std::optional<int> readWholeNumber(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}
