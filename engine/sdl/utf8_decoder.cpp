/*
 * Both decoding functions take one sequence at a time off the front of the text with readSequence.
 * They differ in what they do with a malformed one: decodeUtf8 puts U+FFFD in its place,
 * keepValidUtf8 leaves it out. Each step takes at least one byte, so both loops end.
 */
#include "engine/sdl/utf8_decoder.h"

namespace engine::sdl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Sequence {
    bool valid = false;
    char32_t codePoint = 0;
    // Bytes taken: a malformed sequence ends at the first byte that does not belong to it.
    size_t length = 1;
};

// The sequence at the start of a non-empty text.
Sequence readSequence(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t continuation = 0;
    char32_t codePoint = 0;
    // The least value that needs this many bytes: C0 AF decodes to 0x2F, below 0x80, and is
    // refused as overlong.
    char32_t smallest = 0;
    if (lead < 0x80) {
        // Returned without the isUnicodeCharacter test, so a NUL byte counts as valid here.
        return {true, lead, 1};
    }
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    size_t next = 1;
    for (; next <= continuation; ++next) {
        // For E2 41 this stops with next at 1, so the 41 is read afresh as a letter.
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
            return {false, 0, next};
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    return {codePoint >= smallest && isUnicodeCharacter(codePoint), codePoint, next};
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> codePoints;
    codePoints.reserve(text.size());
    while (!text.empty()) {
        const Sequence sequence = readSequence(text);
        codePoints.push_back(sequence.valid ? sequence.codePoint : kReplacement);
        text.remove_prefix(sequence.length);
    }
    return codePoints;
}

std::string keepValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const Sequence sequence = readSequence(text);
        if (sequence.valid) {
            valid.append(text.substr(0, sequence.length));
        }
        text.remove_prefix(sequence.length);
    }
    return valid;
}

bool isUnicodeCharacter(char32_t codePoint) {
    return codePoint != 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

}  // namespace engine::sdl
