#pragma once

#include <array>
#include <functional>
#include <string>

class ImguiInterface;
class WebFlow;

// The screens of the web flow: the sign-in form, the friends panel with its
// list, the conversation window and the groups window. They draw what the flow
// holds and send every press to it. Main thread only.
class WebFlowScreens {
  public:
    static constexpr std::size_t kSignInFieldBytes = 64;
    static constexpr std::size_t kLobbyFieldBytes = 256;

    WebFlowScreens(ImguiInterface& ui, WebFlow& flow) : ui(ui), flow(flow) {}

    void drawSignInScreen();
    void drawFriendsPanel();
    // In place of the lobby tab content, at its position.
    void drawConversation(float x, float y);
    void drawGroups();

    // The buttons and Enter of the form.
    void submitLogin();
    void addFriend();
    void sendFriendMessage();

    const std::array<char, kSignInFieldBytes>& getPasswordInput() const { return passwordInput; }

  private:
    void drawSignInForm();
    // One text field on its white panel; true when Enter was pressed in it.
    bool drawField(const char* id, char* buffer, std::size_t size, float x, float y, float width, float height,
                   int fontIndex, bool password, bool& focus, bool& active);
    // A field with its button at the right end of a row: the add-friend and the message rows.
    void drawInputRow(const char* id, char* buffer, std::size_t size, float x, float y, float width,
                      const std::string& label, const char* widthText, bool& focus,
                      const std::function<void()>& submit);
    void drawFriendList(float width, float height);
    float textWidth(const char* text, int fontIndex) const;

    ImguiInterface& ui;
    WebFlow& flow;

    std::array<char, kSignInFieldBytes> userNameInput{};
    std::array<char, kSignInFieldBytes> passwordInput{};
    bool focusUserName = true;
    bool focusPassword = false;
    bool userNameActive = false;
    bool passwordActive = false;

    std::array<char, kLobbyFieldBytes> friendInput{};
    std::array<char, kLobbyFieldBytes> messageInput{};
    bool focusFriendInput = false;
    bool focusMessageInput = false;
};
