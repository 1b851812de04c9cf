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

// Most numbers of the protocol are short plain decimals such as "-12.5". With
// at most seven digits both the digits and the power of ten are exact floats,
// so one division gives the correctly rounded value, as the full reading
// would. Anything else (more digits, an exponent, no digit before or after
// the point) is left to it: false.
bool readShortDecimal(std::string_view text, float& out) {
    constexpr int kMaxDigits = 7;
    constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) {
        ++at;
    }
    std::int32_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            if (++digitCount > kMaxDigits) {
                return false;
            }
            digits = digits * 10 + (c - '0');
            fractionDigits += inFraction ? 1 : 0;
        } else if (c == '.' && !inFraction && digitCount > 0) {
            inFraction = true;
        } else {
            break;
        }
    }
    const bool ended = at == text.size() || (text[at] != 'e' && text[at] != 'E');
    if (digitCount == 0 || (inFraction && fractionDigits == 0) || !ended) {
        return false;
    }
    const float magnitude = static_cast<float>(digits) / kPowersOfTen[fractionDigits];
    out = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

DecimalText::Reading DecimalText::readInt(std::string_view text, int& out) {
    return readNumber(text, out);
}

DecimalText::Reading DecimalText::readInt64(std::string_view text, std::int64_t& out) {
    return readNumber(text, out);
}

DecimalText::Reading DecimalText::readFloat(std::string_view text, float& out) {
    if (readShortDecimal(numberStart(text), out)) {
        return Reading::number;
    }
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
