#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "recorded_request.h"
#include "web_service_lobby.h"

// The stand-in web service: HTTPS on 127.0.0.1 with the given certificate,
// serving the sign-in page and "/command.php" from a WebServiceLobby. It
// records every request, and can be told to answer a command with a fixed
// page or to stop answering at all.
class WebServicePeer {
  public:
    WebServicePeer(const std::string& certificatePath, const std::string& keyPath);
    ~WebServicePeer();
    WebServicePeer(const WebServicePeer&) = delete;
    WebServicePeer& operator=(const WebServicePeer&) = delete;

    // Listens on `port`, 0 for any free one; false when the port or the certificate is refused.
    bool start(int port = 0);
    // Returns once every request in progress has ended; stalled ones are let go.
    void stop();
    int port() const { return boundPort; }

    // Runs `use` on the lobby while no request is being served.
    template <typename Use>
    auto withLobby(Use use) {
        std::lock_guard<std::mutex> guard(lock);
        return use(lobby);
    }

    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    // From now on the command `word` ("/" for the sign-in POST) is answered with `body` and nothing else.
    void answerWith(const std::string& word, const std::string& body);
    // While stalled, requests are read but never answered.
    void setStalled(bool stalled);

  private:
    void serveSignInPage(const httplib::Request& request, httplib::Response& response);
    void serveSignIn(const httplib::Request& request, httplib::Response& response);
    void serveCommand(const httplib::Request& request, httplib::Response& response);
    // Records the request and waits out a stall; false when the service is stopping.
    bool admit(const httplib::Request& request, const std::string& command,
               std::unique_lock<std::mutex>& guard);
    // The fixed page for `word`, if the test set one.
    const std::string* fixedPage(const std::string& word) const;

    httplib::SSLServer server;
    std::thread listener;
    std::atomic<bool> listenerEnded{false};
    int boundPort = 0;

    mutable std::mutex lock;
    std::condition_variable stallEnded;
    bool stalled = false;
    bool stopping = false;
    WebServiceLobby lobby;
    std::vector<RecordedRequest> recorded;
    std::map<std::string, std::string> fixedPages;
};
