#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game_server_scenario.h"
#include "platform/udp_socket.h"

// The stand-in game server on loopback: a message port and the key port just
// above it. The key datagram names where the client listens; the server sends
// its datagrams there, from 127.0.0.1, plays its scenario, echoes pings and
// chat, answers clock replies and records every datagram the client sends.
// Each answer of its own carries the character states of the latest scheduled
// datagram, since the client parks every character a datagram does not name.
class GameServerPeer {
  public:
    using Clock = std::chrono::steady_clock;

    struct Recorded {
        enum class Port { message, key };
        Port port = Port::message;
        std::string bytes;
        Clock::time_point at;
    };
    using Records = std::vector<Recorded>;

    explicit GameServerPeer(GameServerScenario scenario);
    ~GameServerPeer();

    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Binds the two ports (a free pair when `messagePort` is 0) and starts serving.
    bool start(std::string& error, std::uint16_t messagePort = 0);
    // Closes both ports, as a server that has gone away; also done by the destructor.
    void shutDown();

    std::uint16_t messagePort() const { return boundMessagePort; }
    std::uint16_t keyPort() const { return static_cast<std::uint16_t>(boundMessagePort + 1); }
    // Where the latest key datagram came from.
    std::optional<UdpSocket::Endpoint> downlink() const;
    // One datagram to the downlink; false when there is none yet.
    bool send(std::string_view datagram);

    Records records() const;
    // The payloads, in order, of the client messages with this letter and the scenario's key.
    std::vector<std::string> payloads(char letter) const;
    // Waits until `condition` holds for the records; false after `timeout`.
    bool waitFor(const std::function<bool(const Records&)>& condition,
                 std::chrono::milliseconds timeout) const;
    // Waits until `count` key datagrams (not keep-alives) have come.
    bool waitForKeys(std::size_t count, std::chrono::milliseconds timeout) const;

    // From now on the scenario's moments are counted by advance() from the first key on, not by
    // the wall clock: a test whose frames are slow sees each moment after the same frames.
    void paceByTest();
    // Moves a paced scenario on by `elapsed`; nothing before the first key or when not paced.
    void advance(std::chrono::milliseconds elapsed);

  private:
    void receiveOn(UdpSocket& socket, Recorded::Port port);
    void handleMessage(const std::string& bytes);
    // Sends `datagram` with the latest character states after it.
    void answer(const std::string& datagram);
    // The "g" datagram that echoes one "j" or "g" message.
    std::string chatEcho(char letter, std::string_view base64Text);
    // Called with the lock held.
    void noteKey(const std::string& bytes, const UdpSocket::Endpoint& from);
    void playTimeline();
    // Waits with `guard` held until the moment `at` after the first key; false once stopping.
    bool waitForMoment(std::unique_lock<std::mutex>& guard, std::chrono::milliseconds at);
    // Stops the receivers and closes the ports; the caller is not one of the receivers.
    void closePorts();
    bool isKey(std::string_view bytes) const;

    GameServerScenario scenario;
    std::uint16_t boundMessagePort = 0;
    UdpSocket messageSocket;
    UdpSocket keySocket;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    Records recorded;
    std::optional<UdpSocket::Endpoint> client;
    std::optional<Clock::time_point> firstKeyAt;
    // Set when paced: the scenario's time since the first key, as the test has advanced it.
    std::optional<std::chrono::milliseconds> pacedTime;
    bool stopping = false;
    bool portsClosed = false;
    // The character messages of the latest scheduled datagram, each with its "*".
    std::string characterStates;

    // Only the message receiver touches these.
    int nextChatId = 1;
    int nextChatKey = 1001;

    std::thread messageReceiver;
    std::thread keyReceiver;
    std::thread timeline;
};
