#pragma once

#include <string_view>
#include <vector>

namespace engine::sdl {

// Code points of a UTF-8 text. A malformed sequence becomes U+FFFD and decoding goes on
// after it, so text from outside never stops a frame.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace engine::sdl
