/*
 * Merges polled sections into two maps keyed by user name: friends and requests in one,
 * conversations in the other. The maps are independent, so messages may arrive before their sender
 * is listed, and removing a friend keeps the conversation. The scroll and focus flags are set by
 * changes here and cleared by the draw that takes them.
 */
#include "friend_book.h"

#include "base64.h"
#include "console_output.h"
#include "control_characters.h"
#include "separated_list.h"

void FriendBook::applyNames(std::string_view section, bool requests) {
    SeparatedList names(section, '*');
    std::string_view name;
    while (names.next(name)) {
        const std::string key(name);
        auto found = friends.find(key);
        if (found != friends.end()) {
            // A known name only switches between friend and request; its unread count stays.
            found->second.isRequest = requests;
            continue;
        }
        // operator[] creates an empty conversation when needed, and whatever it already holds
        // counts as unread: three waiting texts give a count of 3.
        const auto& lines = conversations[key];
        friends.emplace(key, FriendEntry{key, static_cast<int>(lines.size()), requests});
    }
}

void FriendBook::applyMessages(std::string_view section) {
    SeparatedList pieces(section, '_');
    std::string_view user;
    std::string_view texts;
    // A user name with no text piece after it ends the loop unapplied.
    while (pieces.next(user) && pieces.next(texts)) {
        const std::string sender(user);
        SeparatedList messages(texts, '*');
        std::string_view text;
        while (messages.next(text)) {
            // The message is private: only who sent it reaches the console.
            ConsoleOutput::write("username <" + escapeControlCharacters(sender) +
                                 "> currentMessage <****************>\n");
            receiveFriendMessage(sender, text);
        }
    }
}

void FriendBook::receiveFriendMessage(const std::string& user, std::string_view base64Text) {
    conversations[user].push_back(FriendMessage{user, base64Decode(base64Text)});
    scrollToNewest = true;
    if (messageWindowOpen && activeConversation == user) {
        return;
    }
    // A message from somebody who is no friend stays in that user's conversation alone.
    auto found = friends.find(user);
    if (found == friends.end()) {
        return;
    }
    ++found->second.unreadCount;
    ConsoleOutput::write("INCREASED UNREAD COUNT <" + std::to_string(found->second.unreadCount) + ">\n");
}

void FriendBook::addOwnMessage(const std::string& user, const std::string& userName, std::string text) {
    conversations[user].push_back(FriendMessage{userName, std::move(text)});
    scrollToNewest = true;
}

void FriendBook::openConversation(const std::string& name) {
    activeConversation = name;
    messageWindowOpen = true;
    scrollToNewest = true;
    focusRequested = true;
    auto found = friends.find(name);
    if (found != friends.end()) {
        found->second.unreadCount = 0;
    }
}

// Erasing waits until here so that the list is not changed while it is being iterated for drawing.
void FriendBook::endFrame() {
    for (const std::string& name : removals) {
        friends.erase(name);
    }
    removals.clear();
}

const std::vector<FriendMessage>& FriendBook::conversation(const std::string& name) const {
    // A shared empty list gives unknown names a valid reference without adding a map entry.
    static const std::vector<FriendMessage> none;
    auto found = conversations.find(name);
    return found == conversations.end() ? none : found->second;
}

bool FriendBook::takeScrollToNewest() {
    const bool scroll = scrollToNewest;
    scrollToNewest = false;
    return scroll;
}

bool FriendBook::takeFocusRequest() {
    const bool focus = focusRequested;
    focusRequested = false;
    return focus;
}
