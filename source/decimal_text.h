#pragma once

#include <cstdint>
#include <string_view>

// Checked decimal readings of outside text, independent of the global locale.
// Each reads a leading number (white space and a sign allowed) up to the first
// character that cannot continue it.
class DecimalText {
  public:
    enum class Reading {
        number,      // a number was read and stored
        noNumber,    // the text does not start with a number; the output is untouched
        outOfRange,  // the number does not fit, or is NaN or infinite; the output is untouched
    };

    static Reading readInt(std::string_view text, int& out);
    static Reading readInt64(std::string_view text, std::int64_t& out);
    static Reading readFloat(std::string_view text, float& out);

    // The strict reading of the protocol's bare integers: only a number counts.
    static bool readStrictInt(std::string_view text, int& out) {
        return readInt(text, out) == Reading::number;
    }
};
