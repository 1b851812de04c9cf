/*
 * Converts a voxel record to and from its hexadecimal text. Both directions share one field order,
 * so a change to the order in encode() must be matched in decode(). Text survives the round trip
 * when the first seven fields lie in 0 to 15 and the two packed extras in 0 to 3.
 */
#include "voxel_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::int8_t kNotHex = -1;

// Built at compile time with an entry for every byte value, so a lookup needs no range check.
constexpr std::array<std::int8_t, 256> makeHexTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& value : table) {
        value = kNotHex;
    }
    for (int digit = 0; digit < 10; ++digit) {
        table['0' + digit] = static_cast<std::int8_t>(digit);
    }
    for (int digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<std::int8_t>(10 + digit);
        table['A' + digit] = static_cast<std::int8_t>(10 + digit);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> hexTable = makeHexTable();

constexpr char kHexDigits[] = "0123456789abcdef";

bool isOneDigit(int value) {
    return value >= 0 && value < 16;
}

void appendHex(std::string& text, int value) {
    if (isOneDigit(value)) {
        text += kHexDigits[value];
        return;
    }
    // Only a record that failed validation gets here; keep every digit it needs.
    char buffer[16];
    // 16 becomes "10", two characters, which makes the whole text longer than eight; a negative
    // value keeps its minus sign.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    text.append(buffer, result.ptr);
}

}  // namespace

std::string VoxelRecord::encode() const {
    // The last digit holds two fields: extra3 = 2 and extra4 = 1 give 2 * 4 + 1 = 9.
    const std::array<int, kTextLength> fields{shape,    rotation, tx1,    tx2,
                                              material, extra1,   extra2, extra3 * 4 + extra4};
    // Every written record has one digit per field: fill them in place.
    if (std::all_of(fields.begin(), fields.end(), isOneDigit)) {
        std::string text(kTextLength, '0');
        std::transform(fields.begin(), fields.end(), text.begin(),
                       [](int field) { return kHexDigits[field]; });
        return text;
    }
    std::string text;
    for (const int field : fields) {
        appendHex(text, field);
    }
    return text;
}

std::optional<VoxelRecord> VoxelRecord::decode(std::string_view text) {
    if (text.size() < kTextLength) {
        return std::nullopt;
    }
    std::array<int, kTextLength> digits{};
    for (int i = 0; i < kTextLength; ++i) {
        // The cast keeps characters above 127 from becoming negative indices where char is signed.
        digits[i] = hexTable[static_cast<unsigned char>(text[i])];
        if (digits[i] == kNotHex) {
            return std::nullopt;
        }
    }
    // Undoes the packing: 9 is binary 1001, so the upper two bits give extra3 = 2 and the lower
    // two extra4 = 1.
    return VoxelRecord{digits[0],    digits[1], digits[2], digits[3],
                       digits[4],    digits[5], digits[6], (digits[7] >> 2) & 3,
                       digits[7] & 3};
}

std::string VoxelRecord::toString() const {
    return "shape <" + std::to_string(shape) + "> rotation <" + std::to_string(rotation) + "> tx1 <" +
           std::to_string(tx1) + "> tx2 <" + std::to_string(tx2) + "> material <" + std::to_string(material) +
           ">";
}
