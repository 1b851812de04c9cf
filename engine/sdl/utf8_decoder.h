#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// Code points of a UTF-8 text. A malformed sequence becomes U+FFFD and decoding goes on
// after it, so text from outside never stops a frame.
std::vector<char32_t> decodeUtf8(std::string_view text);

// The whole, valid sequences of a UTF-8 text; every byte that does not belong to one is dropped.
std::string keepValidUtf8(std::string_view text);

// A Unicode scalar value other than NUL: no surrogate, nothing past U+10FFFF.
bool isUnicodeCharacter(char32_t codePoint);

}  // namespace engine::sdl
