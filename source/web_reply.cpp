/*
 * Reads single status digits and builds the console form of a reply.
 */
#include "web_reply.h"

#include "control_characters.h"

std::string WebReply::masked(std::string_view reply) {
    std::string line = escapeControlCharacters(reply.substr(0, 2));
    if (reply.size() > 2) {
        // Fixed length, so the line does not reveal how long the payload is.
        line += "****************";
    }
    return line;
}

int WebReply::digitAt(std::string_view reply, std::size_t index) {
    if (index >= reply.size() || reply[index] < '0' || reply[index] > '9') {
        return -1;
    }
    return reply[index] - '0';
}
