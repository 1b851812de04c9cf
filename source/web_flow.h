#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "friend_book.h"
#include "group_book.h"
#include "main_thread_mailbox.h"
#include "web_communication.h"
#include "web_endpoint.h"
#include "web_request_runner.h"
#include "web_status_board.h"

class WebFlowView;

// Everything the interface does with the web service: sign-in and the player's
// data, the queue and game commands, friends, messages and groups. Its public
// operations run on the main thread; the web calls run on the web-communication
// thread and the request runner, and their results come back through the
// mailbox. Nothing posted runs once the flow is gone.
class WebFlow : private WebCommunication::Sink {
  public:
    // Starts the web-communication thread.
    WebFlow(WebStatusBoard& board, WebFlowView& view, MainThreadMailbox& mailbox, WebEndpoint endpoint);
    // Stops and joins every web thread, cancelling what is in flight.
    ~WebFlow() override;
    WebFlow(const WebFlow&) = delete;
    WebFlow& operator=(const WebFlow&) = delete;

    // Each frame: joins finished request threads and publishes what the web thread reads.
    void frame();
    void stop();

    // Sign-in and the player's data.
    void submitLogin(const std::string& user, std::string password);
    // The equipped slots again from the service, after a match.
    void reloadInventory();
    void equipCallback(int slotIndex);

    // The queue and game commands: 0 join the queue, 1 leave it, 2 accept, 3 reject, 4 leave the game.
    void webAction(int action);
    // The match lost its game server for good: leaves the game as LEAVE does, and again
    // after each status poll while the service still holds it, so that PLAY works again.
    void leaveLostGame();

    // Friends and messages.
    void addFriend(const std::string& name);
    void acceptFriendCallback(const std::string& name);
    void rejectFriendCallback(const std::string& name);
    // False when there was nothing to send.
    bool sendFriendMessage(const std::string& text);

    // Groups.
    void duoCallback(const std::string& name);
    void customCallback(const std::string& name);
    void answerGroup(const std::string& kind, const std::string& target, int action);

    bool isLoggedIn() const { return loggedIn; }
    bool isSignInRunning() const { return signInRunning; }
    const std::string& getLoginError() const { return loginError; }
    const std::string& getUserName() const { return userName; }
    FriendBook& getFriends() { return friends; }
    const GroupBook& getGroups() const { return groups; }
    WebCommunication& getCommunication() { return communication; }

  private:
    // Sink, called on web threads.
    void periodicData(WebCommunication::PeriodicData data) override;
    void connectionKey(std::string key) override;
    void forceUnload() override;
    void statusPolled(int status) override;

    // Runs `work` on the main thread at its next drain, unless the flow is gone by then.
    void post(std::function<void()> work);
    // Runs `task` on a request thread with a copy of the cookie.
    void request(std::function<void(const std::string& cookie)> task);
    // Prints "<what>, result <reply>" with the reply's control characters escaped.
    static void printResult(const std::string& what, const std::string& reply);
    void applyPeriodicData(const WebCommunication::PeriodicData& data);
    void applyInventory(const std::string& list, bool append);
    void finishSignIn(const std::string& name, const std::string& cookieText, const std::string& skinList,
                      const std::string& inventory);

    WebStatusBoard& board;
    WebFlowView& view;
    MainThreadMailbox& mailbox;
    const WebEndpoint endpoint;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Main thread state.
    std::string cookie;
    std::string userName;
    bool loggedIn = false;
    bool signInRunning = false;
    std::string loginError;
    bool commandInFlight = false;
    bool leavingLostGame = false;
    FriendBook friends;
    GroupBook groups;

    WebRequestRunner runner;
    WebCommunication communication;
};
