#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "web_endpoint.h"
#include "web_pacer.h"
#include "web_status_board.h"

// The web-communication thread: about thirty lobby steps a second while signed
// in (the poll, and the join once a game is ready), one turn a second
// elsewhere. Results that belong to the main thread go to the sink, which is
// called on this thread or on the status request thread.
class WebCommunication {
  public:
    static constexpr int kLobbyScreen = 1;
    static constexpr int kPollIntervalMs = 1000;
    static constexpr int kImmediatePoll = 9999;
    static constexpr std::size_t kMaxKeyLength = 64;

    // What the thread reads of the main thread's state; published by the main thread.
    struct Snapshot {
        std::string cookie;
        std::string skinName;
        std::string skills;
        int screen = 0;
        bool loggedIn = false;
    };
    struct PeriodicData {
        std::string newCards;
        std::string friendList;
        std::string friendRequests;
        std::string partyList;
        std::string customList;
        std::string messages;
    };
    class Sink {
      public:
        virtual ~Sink() = default;
        virtual void periodicData(PeriodicData data) = 0;
        virtual void connectionKey(std::string key) = 0;
        virtual void forceUnload() = 0;
        // A status request came back with a readable status, applied or not.
        virtual void statusPolled(int status) = 0;
    };

    WebCommunication(WebStatusBoard& board, WebEndpoint endpoint, Sink& sink);
    ~WebCommunication() { stop(); }
    WebCommunication(const WebCommunication&) = delete;
    WebCommunication& operator=(const WebCommunication&) = delete;

    void start();
    // Raises the stop and the endpoint's cancellation, wakes the thread and joins it.
    void stop();

    void publish(Snapshot snapshot);
    // Any thread: the poll runs at the next step, and its countdown restarts.
    void requestImmediatePoll();

    // One lobby step and the poll; the thread's own, open for tests that drive it by hand.
    void updateWeb(int elapsedMs);
    void pollWebStatus(int elapsedMs);
    // Joins the status request thread, if one ran.
    void joinStatusRequest();

    // A key the match may use: at most 64 printable characters.
    static bool isUsableKey(std::string_view key);

  private:
    void webCommunication();
    void joinGame(const Snapshot& snapshot);
    void getStatusTask(std::string cookie, std::uint64_t sequence);
    Snapshot snapshot() const;
    // Sleeps, waking early for a stop (and for an immediate poll when asked to).
    void pause(std::chrono::microseconds duration, bool wakeForPoll);

    WebStatusBoard& board;
    const WebEndpoint endpoint;
    Sink& sink;
    WebPacer pacer;

    mutable std::mutex snapshotLock;
    Snapshot published;

    std::mutex wakeLock;
    std::condition_variable wake;
    bool stopWebThread = false;
    std::atomic<bool> pollNow{false};

    // The web thread's own.
    int pollCountdown = 0;
    int joinCountdown = 0;
    std::thread statusThread;
    std::atomic<bool> statusRequestRunning{false};
    std::thread webThread;
};
