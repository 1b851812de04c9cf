/*
 * Writes and reads lists of fields that each end in "_". build() in the header goes through the
 * appendField overloads, while parseFields() cuts the text with splitExactly() and then picks a
 * convertField overload by output type. Fields are cut as views into the source text, without
 * copying.
 */
#include "messages.h"

#include <algorithm>
#include <charconv>

namespace {

// Lenient: no leading number reads as 0; a number that does not fit is refused.
template <typename Value>
bool convertNumber(DecimalText::Reading reading, Value& value) {
    // For a real number the reader has already filled `value`; only the missing number needs its 0
    // written here.
    if (reading == DecimalText::Reading::noNumber) {
        value = 0;
    }
    return reading != DecimalText::Reading::outOfRange;
}

template <typename Number>
void appendNumber(std::string& list, Number value) {
    // Large enough for the longest 64-bit integer (20 characters) and the shortest exact form of a
    // float, so to_chars cannot run out of room.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    list.append(digits, result.ptr);
    list += Messages::kFieldSeparator;
}

}  // namespace

std::vector<std::string> Messages::split(std::string_view text) const {
    std::vector<std::string> fields;
    fields.reserve(countFields(text));
    std::size_t start = 0;
    for (std::size_t end = text.find(kFieldSeparator); end != std::string_view::npos;
         end = text.find(kFieldSeparator, start)) {
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string Messages::timeToString(Clock::time_point time) const {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

Messages::Clock::time_point Messages::parseTime(std::string_view field) const {
    std::int64_t ticks = 0;
    if (DecimalText::readInt64(field, ticks) != DecimalText::Reading::number) {
        return Clock::time_point{};
    }
    return Clock::time_point{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ticks))};
}

std::size_t Messages::countFields(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), kFieldSeparator));
}

// On failure some of `fields` may already be written, so the caller must not use them.
bool Messages::splitExactly(std::string_view text, std::string_view* fields, std::size_t count) {
    std::size_t start = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t end = text.find(kFieldSeparator, start);
        if (end == std::string_view::npos) {
            return false;
        }
        fields[index] = text.substr(start, end - start);
        start = end + 1;
    }
    // Another separator means too many fields. For a count of 2, "1_2_3_" fails here and "1_2"
    // fails in the loop, but "1_2_x" passes with its tail ignored.
    return text.find(kFieldSeparator, start) == std::string_view::npos;
}

// The value must hold no "_" itself: nothing is escaped, so "a_b" would read back as two fields.
void Messages::appendField(std::string& list, std::string_view value) {
    list += value;
    list += kFieldSeparator;
}

void Messages::appendField(std::string& list, bool value) {
    // This needs the const char* overload: without it the pointer would convert to bool and the
    // function would call itself without end.
    appendField(list, value ? "true" : "false");
}
void Messages::appendField(std::string& list, int value) {
    appendNumber(list, value);
}
void Messages::appendField(std::string& list, std::int64_t value) {
    appendNumber(list, value);
}
void Messages::appendField(std::string& list, float value) {
    appendNumber(list, value);
}

bool Messages::convertField(std::string_view field, int& value) {
    return convertNumber(DecimalText::readInt(field, value), value);
}

bool Messages::convertField(std::string_view field, std::int64_t& value) {
    return convertNumber(DecimalText::readInt64(field, value), value);
}

bool Messages::convertField(std::string_view field, float& value) {
    return convertNumber(DecimalText::readFloat(field, value), value);
}

bool Messages::convertField(std::string_view field, bool& value) {
    // Any other text, "1" and "True" included, reads as false and is not refused.
    value = field == "true";
    return true;
}

bool Messages::convertField(std::string_view field, std::string& value) {
    value.assign(field);
    return true;
}

bool Messages::convertField(std::string_view field, std::string_view& value) {
    // The view points into the parsed text, which must outlive it.
    value = field;
    return true;
}
