#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "recorded_request.h"
#include "web_service_lobby.h"

// The stand-in web service: HTTPS on 127.0.0.1 with the given certificate,
// serving the sign-in page and "/command.php" from a WebServiceLobby. It
// records every request, and can be told to answer a command with a fixed
// page, to hold one command or every request unanswered, and to go down and
// come back on the same port with its lobby as it was.
class WebServicePeer {
  public:
    WebServicePeer(const std::string& certificatePath, const std::string& keyPath);
    ~WebServicePeer();
    WebServicePeer(const WebServicePeer&) = delete;
    WebServicePeer& operator=(const WebServicePeer&) = delete;

    // Listens on `port`, 0 for any free one; false when the port or the certificate is refused.
    // After stop() it may start again, on the same port with restart().
    bool start(int port = 0);
    // Returns once every request in progress has ended; stalled ones are let go. Until the next
    // start, connections are refused.
    void stop();
    // Starts again on the port it had; the lobby, the recorded requests and the answers stay.
    bool restart() { return start(boundPort); }
    int port() const { return boundPort; }

    // Runs `use` on the lobby while no request is being served.
    template <typename Use>
    auto withLobby(Use use) {
        std::lock_guard<std::mutex> guard(lock);
        return use(lobby);
    }

    // Runs one command as the signed-in user `user`, as if that user's client had sent it; the page
    // it answers. Not recorded as a request.
    std::string actAs(const std::string& user, const std::string& word,
                      const WebServiceLobby::Arguments& arguments = {});

    std::vector<RecordedRequest> requests() const;
    // How many of the recorded requests were the command `word`.
    std::size_t countRequests(const std::string& word) const;
    // Waits until `count` requests have been recorded (stalled ones included); false after `timeout`.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearRequests();
    // From now on the command `word` ("/" for the sign-in POST) is answered with `body` and nothing else.
    void answerWith(const std::string& word, const std::string& body);
    // The next request for `word` is answered with `body`, before any fixed answer; several queue up.
    void answerOnceWith(const std::string& word, const std::string& body);
    // Drops the fixed and the one-shot answers of `word`: the lobby answers it again.
    void clearAnswer(const std::string& word);
    // While stalled, requests are read but never answered.
    void setStalled(bool stalled);
    // The same for the command `word` alone ("/" for both requests of the sign-in).
    void setStalled(const std::string& word, bool stalled);

  private:
    void serveSignInPage(const httplib::Request& request, httplib::Response& response);
    void serveSignIn(const httplib::Request& request, httplib::Response& response);
    void serveCommand(const httplib::Request& request, httplib::Response& response);
    // Records the request and waits out a stall of it; false when the service is stopping.
    bool admit(const httplib::Request& request, const std::string& word, std::unique_lock<std::mutex>& guard);
    // The page the test set for `word`, one-shot answers first; nothing when it set none.
    std::optional<std::string> cannedPage(const std::string& word);

    const std::string certificatePath;
    const std::string keyPath;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    std::atomic<bool> listenerEnded{false};
    std::atomic<bool> workersStarted{false};
    int boundPort = 0;

    mutable std::mutex lock;
    std::condition_variable stallEnded;
    mutable std::condition_variable requestRecorded;
    bool stalled = false;
    std::set<std::string> stalledWords;
    bool stopping = false;
    WebServiceLobby lobby;
    std::vector<RecordedRequest> recorded;
    std::map<std::string, std::string> fixedPages;
    std::map<std::string, std::deque<std::string>> oneShotPages;
};
