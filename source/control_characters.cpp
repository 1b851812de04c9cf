/*
 * Copies text onto a line and spells out its control bytes, either appending to a given string or
 * building a new one.
 */
#include "control_characters.h"

void appendEscapingControlCharacters(std::string& line, std::string_view text) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            // High half first: byte 0x1b gives 1, then b.
            line += hexDigits[byte >> 4];
            line += hexDigits[byte & 15];
        }
    }
}

std::string escapeControlCharacters(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    appendEscapingControlCharacters(escaped, text);
    return escaped;
}
