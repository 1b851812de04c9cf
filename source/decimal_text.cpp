#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Drops leading white space and a "+" that from_chars would not take; a "+"
// must be followed directly by the number, so "+-1" is no number.
std::string_view numberStart(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
        if (start < text.size() && text[start] == '-') {
            return {};
        }
    }
    return text.substr(start);
}

template <typename Value, typename... Format>
DecimalText::Reading readNumber(std::string_view text, Value& out, Format... format) {
    const std::string_view digits = numberStart(text);
    Value value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, format...);
    (void)end;
    if (error == std::errc::invalid_argument) {
        return DecimalText::Reading::noNumber;
    }
    if (error == std::errc::result_out_of_range) {
        return DecimalText::Reading::outOfRange;
    }
    out = value;
    return DecimalText::Reading::number;
}

}  // namespace

DecimalText::Reading DecimalText::readInt(std::string_view text, int& out) {
    return readNumber(text, out);
}

DecimalText::Reading DecimalText::readInt64(std::string_view text, std::int64_t& out) {
    return readNumber(text, out);
}

DecimalText::Reading DecimalText::readFloat(std::string_view text, float& out) {
    float value = 0.0f;
    const Reading reading = readNumber(text, value, std::chars_format::general);
    if (reading != Reading::number) {
        return reading;
    }
    if (!std::isfinite(value)) {
        return Reading::outOfRange;
    }
    out = value;
    return Reading::number;
}
