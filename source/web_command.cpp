/*
 * Builds a command's request path piece by piece in one string. Only argument values are encoded;
 * the word and the keys are appended as they are, so they must already be fit for a query.
 */
#include "web_command.h"

namespace {

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

WebCommand::WebCommand(std::string_view word) : requestPath("/command.php?") {
    requestPath += word;
}

WebCommand& WebCommand::argument(std::string_view key, std::string_view value) {
    requestPath += '&';
    requestPath += key;
    requestPath += '=';
    requestPath += encodeValue(value);
    return *this;
}

WebCommand& WebCommand::argument(std::string_view key, int value) {
    return argument(key, std::to_string(value));
}

std::string WebCommand::encodeValue(std::string_view value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    // Three characters per byte is the worst case, so the loop never reallocates.
    encoded.reserve(value.size() * 3);
    for (const char character : value) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside
        // kHexDigits; as unsigned it splits into 12 and 3 and gives "%C3".
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreserved(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return encoded;
}
