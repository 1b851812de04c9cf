#pragma once

#include <string>
#include <string_view>

// Standard alphabet, "=" padding, no line breaks.
std::string base64Encode(std::string_view bytes);

// The decoded bytes, or the text "ERROR" when the length is not a multiple of 4.
// Characters outside the alphabet are not rejected: they decode as the value 64
// and spill into the neighbouring bits, as peers expect.
std::string base64Decode(std::string_view text);
