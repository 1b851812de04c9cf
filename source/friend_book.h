#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One friend or friend request of the lobby's friends list.
struct FriendEntry {
    std::string name;
    // Messages received while their conversation was not shown.
    int unreadCount = 0;
    // This user asks the player for friendship.
    bool isRequest = false;
};

struct FriendMessage {
    std::string sender;
    std::string text;
};

// The player's friends, friend requests and private conversations, as the
// periodic poll brings them and the player adds to them. Main thread only.
class FriendBook {
  public:
    // The "friendlist:" or "friendrequests:" section: entries "name*". Nothing is removed.
    void applyNames(std::string_view section, bool requests);
    // The "messages:" section: "user_" then that user's Base64 texts "text*" and "_", repeated.
    void applyMessages(std::string_view section);
    void receiveFriendMessage(const std::string& user, std::string_view base64Text);
    // The local echo of a sent message.
    void addOwnMessage(const std::string& user, const std::string& userName, std::string text);

    void openConversation(const std::string& name);
    void closeConversation() { messageWindowOpen = false; }
    // Takes the entry out once the list of this frame has been drawn.
    void removeAfterFrame(const std::string& name) { removals.push_back(name); }
    void endFrame();

    const std::map<std::string, FriendEntry>& getFriends() const { return friends; }
    const std::vector<FriendMessage>& conversation(const std::string& name) const;
    const std::string& getActiveConversation() const { return activeConversation; }
    bool isMessageWindowOpen() const { return messageWindowOpen; }
    // True once: the conversation should scroll to its end at this draw.
    bool takeScrollToNewest();
    bool scrollPending() const { return scrollToNewest; }
    // True once after a conversation was opened: the message field should take the keyboard.
    bool takeFocusRequest();

  private:
    std::map<std::string, FriendEntry> friends;
    std::map<std::string, std::vector<FriendMessage>> conversations;
    std::vector<std::string> removals;
    std::string activeConversation;
    bool messageWindowOpen = false;
    bool scrollToNewest = false;
    bool focusRequested = false;
};
