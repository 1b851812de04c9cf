#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// An IPv4 datagram socket with the few operations the game connection needs.
// Errors come back as values carrying errno and its text.
class UdpSocket {
  public:
    // The outcome of one operation; `code` is 0 on success.
    struct Error {
        int code = 0;
        std::string text;

        bool failed() const { return code != 0; }
        static Error fromErrno(int code);
    };

    // An IPv4 address in network byte order and a port in host byte order.
    struct Endpoint {
        std::uint32_t address = 0;
        std::uint16_t port = 0;

        bool operator==(const Endpoint& other) const = default;
        // Dotted decimal text of the address.
        std::string addressText() const;
    };

    struct Received {
        enum class Status { Datagram, Interrupted, TimedOut, Failed };
        Status status = Status::Failed;
        // Bytes written into the buffer; a longer datagram is cut to the buffer.
        std::size_t size = 0;
        Endpoint from;
        Error error;
    };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;

    // Creates the socket and its wake-up; the local port comes with the first send or bind.
    Error open();
    bool isOpen() const { return socketFd >= 0; }
    Error bind(const Endpoint& local);
    // The bound local endpoint (port 0 before the first send or bind).
    std::optional<Endpoint> localEndpoint() const;
    // Reports ICMP errors of unconnected sends (IP_RECVERR), so that a peer that
    // has gone away makes the next receive fail instead of waiting forever. Off
    // by default: the error also fails the next send once.
    Error reportPeerErrors();
    // The system may cap the size (Linux: net.core.rmem_max); that is not an error.
    Error setReceiveBufferSize(int bytes);
    // Sends the bytes as one datagram; safe to call from several threads at once.
    Error sendTo(std::string_view bytes, const Endpoint& to);
    // Waits for one datagram, or until `interrupt`; EINTR and spurious wake-ups are retried.
    Received receiveFrom(std::span<char> buffer);
    // The same, but gives up with TimedOut once `timeout` has passed without a datagram.
    Received receiveFrom(std::span<char> buffer, std::chrono::milliseconds timeout);
    // Makes the waiting receive and every later one return Interrupted. Thread-safe.
    void interrupt();
    void close();

    // The dotted address text as an address, or nothing when it is not one.
    static std::optional<std::uint32_t> parseAddress(std::string_view text);
    // The first IPv4 address of the host name; on failure `error` says why.
    static std::optional<std::uint32_t> resolveHost(const std::string& host, Error& error);

  private:
    Received waitAndReceive(std::span<char> buffer, std::optional<std::chrono::steady_clock::time_point> deadline);

    int socketFd = -1;
    int wakeFd = -1;
};
