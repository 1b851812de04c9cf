#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fixed phrases of the chat: emotes, shown as a word over the sender instead of a chat
// line, and the quick-chat keys that send them.
class ChatPhrases {
  public:
    static constexpr int kEmoteMilliseconds = 1000;

    // Which quick-chat keys (or D-pad directions) went down this frame.
    struct QuickChatKeys {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
    };

    // The word of an emote (":GG" gives "GG"); nothing for any other text.
    static std::optional<std::string> emoteWord(std::string_view text);
    // The word of the first quick-chat key in the order up, down, left, right.
    static std::optional<std::string> quickChatWord(const QuickChatKeys& keys);
    // The Base64 chat text of a quick-chat word: an emote during a match, the plain word after.
    static std::string quickChatMessage(const std::string& word, bool matchOver);
};
