#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/udp_socket.h"
#include "settings.h"

// The UDP transport to the game server. One send socket for every client
// message, aimed at the server's message port for the whole run, and per match
// (or reconnect) a receive thread with a fresh socket that announces the
// connection key to the key port and hands every server datagram to the sink.
//
// Start, stop and the ping countdown belong to the main thread; `send` may be
// called from any thread.
class connection {
  public:
    using Clock = std::chrono::steady_clock;
    // Receives each server datagram on the receive thread, stamped with its arrival.
    using DatagramSink = std::function<void(std::string datagram, Clock::time_point arrival)>;

    static constexpr float kFirstPingDelayMs = 1000.0f;
    static constexpr float kPingIntervalMs = 500.0f;
    static constexpr int kReceiveBufferBytes = 65536;
    static constexpr int kSystemReceiveBufferBytes = 256000;
    static constexpr auto kKeepAliveInterval = std::chrono::seconds(3);
    // The shortest receive wait, so that a keep-alive just due is not waited for in a spin.
    static constexpr auto kKeepAliveCheckStep = std::chrono::milliseconds(1);
    static constexpr auto kKeyPollInterval = std::chrono::milliseconds(500);
    static constexpr auto kForeignSenderPause = std::chrono::milliseconds(15);

    // Resolves the server's host and opens the send socket; failures are printed.
    // Without an address the connection does not run, and nothing is sent anywhere.
    connection(DatagramSink sink, const Settings& settings);
    // Ends and joins the receive thread.
    ~connection();

    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    // One datagram to the message port. A server that has gone away (reported by
    // the system on a later send) also ends the receive loop, so the view reconnects.
    void send(std::string_view text);

    // Ends any earlier loop and waits for it, then starts a fresh one; running at once.
    void startReceiveThread();
    // Asks the loop to end; it does so promptly even while it waits for a datagram.
    void stop();
    bool isRunning() const { return !stopFlag.load(); }

    void setAuthRequest(std::string key);
    bool hasAuthRequest() const;

    float getPingTimer() const { return pingCountdown; }
    void decreasePingTimer(float milliseconds) { pingCountdown -= milliseconds; }
    void resetPingTimer() { pingCountdown = kPingIntervalMs; }

  private:
    void resolveHost(const std::string& host);
    void initSendSocket(int port);
    void receiveLoop();
    // Waits until a key is set or a stop is asked for; the key, or empty on a stop.
    std::string waitForKey();
    // Runs the loop body with an open socket; the text of the last datagram taken.
    std::string receiveDatagrams(UdpSocket& socket, const std::string& key,
                                 const UdpSocket::Endpoint& keyDestination);
    void interruptReceive();

    DatagramSink sink;
    std::atomic<bool> stopFlag{false};
    std::string serverAddress;
    int keyPort = 0;
    float pingCountdown = kFirstPingDelayMs;

    UdpSocket sendSocket;
    UdpSocket::Endpoint sendDestination;
    bool sendReady = false;

    // Guards the key and the socket of the running loop, which a stop must wake.
    mutable std::mutex loopLock;
    std::condition_variable keyChanged;
    std::string authRequest;
    UdpSocket* receiveSocket = nullptr;
    std::thread receiveThread;
};
