#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "decimal_text.h"

// The field lists of the game protocol and of the web replies' inner lists:
// every field, the last one included, is followed by "_". Stateless, so any
// thread may use any instance.
class Messages {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMaxFields = 32;
    static constexpr char kFieldSeparator = '_';

    enum class FieldListStatus {
        parsed,
        wrongFieldCount,
        refusedValue,  // a number that does not fit its output, or is NaN or infinite
    };

    // The values in order, each in its decimal text and followed by "_".
    template <typename... Values>
    std::string build(const Values&... values) const {
        static_assert(sizeof...(Values) <= kMaxFields, "a field list holds at most 32 fields");
        std::string list;
        (appendField(list, values), ...);
        return list;
    }

    // The texts before each "_"; an unterminated tail is dropped.
    std::vector<std::string> split(std::string_view text) const;

    // Reads exactly sizeof...(Outputs) fields into the outputs (int, std::int64_t,
    // float, bool, std::string or std::string_view into `text`). Numbers read
    // leniently: a field without a leading number gives 0. On any failure every
    // output keeps its value.
    template <typename... Outputs>
    FieldListStatus parseFields(std::string_view text, Outputs&... outputs) const {
        std::array<std::string_view, sizeof...(Outputs)> fields;
        if (!splitExactly(text, fields.data(), fields.size())) {
            return FieldListStatus::wrongFieldCount;
        }
        std::tuple<Outputs...> values;
        const bool converted = std::apply(
            [&fields](auto&... value) {
                std::size_t index = 0;
                return (convertField(fields[index++], value) && ...);
            },
            values);
        if (!converted) {
            return FieldListStatus::refusedValue;
        }
        std::tie(outputs...) = std::move(values);
        return FieldListStatus::parsed;
    }

    // True when the text holds exactly the outputs' fields and all of them convert.
    template <typename... Outputs>
    bool parse(std::string_view text, Outputs&... outputs) const {
        return parseFields(text, outputs...) == FieldListStatus::parsed;
    }

    // The steady-clock time as its nanosecond tick count, and back; a field that
    // does not read as a 64-bit count gives the clock's epoch.
    std::string timeToString(Clock::time_point time) const;
    Clock::time_point parseTime(std::string_view field) const;

  private:
    static std::size_t countFields(std::string_view text);
    // Cuts the text into exactly `count` fields in one pass; false when it holds another number.
    static bool splitExactly(std::string_view text, std::string_view* fields, std::size_t count);

    static void appendField(std::string& list, std::string_view value);
    static void appendField(std::string& list, const std::string& value) {
        appendField(list, std::string_view(value));
    }
    static void appendField(std::string& list, const char* value) {
        appendField(list, std::string_view(value));
    }
    static void appendField(std::string& list, bool value);
    static void appendField(std::string& list, int value);
    static void appendField(std::string& list, std::int64_t value);
    static void appendField(std::string& list, float value);

    static bool convertField(std::string_view field, int& value);
    static bool convertField(std::string_view field, std::int64_t& value);
    static bool convertField(std::string_view field, float& value);
    static bool convertField(std::string_view field, bool& value);
    static bool convertField(std::string_view field, std::string& value);
    static bool convertField(std::string_view field, std::string_view& value);
};
