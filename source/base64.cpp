/*
 * Converts bytes to padded base64 text and back, three bytes to four characters. The decoding
 * table is computed from the encoder's alphabet at compile time, so the two directions cannot
 * drift apart.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& value : table) {
        value = 64;
    }
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    // Padding counts as zero bits, so a padded group sums like a full one and the length limit
    // cuts the surplus bytes.
    table['='] = 0;
    return table;
}

constexpr std::array<std::uint8_t, 256> decodeTable = makeDecodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const auto b0 = static_cast<std::uint8_t>(bytes[i]);
        const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
        const auto b2 = static_cast<std::uint8_t>(bytes[i + 2]);
        // Splits 24 bits into four 6-bit indexes: "Man" (77, 97, 110) gives 19, 22, 5 and 46,
        // which is "TWFu".
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        const auto b0 = static_cast<std::uint8_t>(bytes[i]);
        // A missing second byte counts as zero: "M" alone gives 19 and 16, so "TQ==".
        const std::uint8_t b1 = left == 2 ? static_cast<std::uint8_t>(bytes[i + 1]) : 0;
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += left == 2 ? alphabet[(b1 & 15) << 2] : '=';
        text += '=';
    }
    return text;
}

std::string base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return "ERROR";
    }
    // The padding tests below index back from the end and need at least two characters.
    if (text.empty()) {
        return {};
    }
    std::size_t length = text.size() / 4 * 3;
    if (text[text.size() - 1] == '=') {
        --length;
    }
    if (text[text.size() - 2] == '=') {
        --length;
    }
    std::string bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // The factors are 2^18, 2^12 and 2^6, placing the four values side by side. "TQ==" sums to
        // 19 * 262144 + 16 * 4096 = 0x4D0000, whose top byte is "M"; its length of 1 drops the
        // other two.
        const std::uint32_t sum = decodeTable[static_cast<unsigned char>(text[i])] * 262144u +
                                  decodeTable[static_cast<unsigned char>(text[i + 1])] * 4096u +
                                  decodeTable[static_cast<unsigned char>(text[i + 2])] * 64u +
                                  decodeTable[static_cast<unsigned char>(text[i + 3])];
        for (const int shift : {16, 8, 0}) {
            if (bytes.size() < length) {
                bytes += static_cast<char>((sum >> shift) & 0xff);
            }
        }
    }
    return bytes;
}
