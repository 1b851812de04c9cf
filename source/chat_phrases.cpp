/*
 * Maps emote texts and quick-chat keys to bare words, and encodes a chosen word as a chat message.
 */
#include "chat_phrases.h"

#include <array>

#include "base64.h"

namespace {

constexpr std::array<std::string_view, 4> kEmotes{":WP", ":THX", ":GG", ":EZ"};

}  // namespace

std::optional<std::string> ChatPhrases::emoteWord(std::string_view text) {
    for (const std::string_view emote : kEmotes) {
        if (text == emote) {
            return std::string(text.substr(1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> ChatPhrases::quickChatWord(const QuickChatKeys& keys) {
    // The first pressed key in this order wins: up and left together give "WP".
    if (keys.up) {
        return "WP";
    }
    if (keys.down) {
        return "GG";
    }
    if (keys.left) {
        return "EZ";
    }
    if (keys.right) {
        return "THX";
    }
    return std::nullopt;
}

std::string ChatPhrases::quickChatMessage(const std::string& word, bool matchOver) {
    // During a match "GG" is encoded as ":GG", the form emoteWord recognises.
    return base64Encode((matchOver ? "" : ":") + word);
}
