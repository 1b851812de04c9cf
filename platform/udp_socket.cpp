/*
 * Sends and receives IPv4 datagrams through a kernel socket paired with an eventfd, which lets
 * another thread end a wait. The open call makes both descriptors and has to come before the other
 * socket operations. Timed and untimed receives share one poll loop over the pair. Failed system
 * calls become Error values built from errno, while host lookups mostly carry getaddrinfo's own
 * codes. A move hands both descriptors over and leaves -1 behind, so one object closes them.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Only the port changes byte order. An Endpoint holds its address in network order already, and
// converting it again would reverse it on a little-endian machine.
sockaddr_in toSockaddr(const UdpSocket::Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = endpoint.address;
    address.sin_port = htons(endpoint.port);
    return address;
}

UdpSocket::Endpoint fromSockaddr(const sockaddr_in& address) {
    return {address.sin_addr.s_addr, ntohs(address.sin_port)};
}

// Has to run straight after the failed call, before another one can overwrite errno.
UdpSocket::Error lastError() {
    return UdpSocket::Error::fromErrno(errno);
}

// Rounded up, so that a wait never ends before its deadline.
int remainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    // With 0.3 ms left this gives 1; a 0 would make the receive loop spin until the deadline. A
    // deadline already past is raised to 0, because poll takes a negative timeout as no limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void closeDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        // The system may reuse the number at once, so forgetting it keeps a second close from
        // hitting a stranger's descriptor.
        fd = -1;
    }
}

}  // namespace

UdpSocket::Error UdpSocket::Error::fromErrno(int code) {
    char buffer[256] = "";
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return {code, text != nullptr ? text : buffer};
}

std::string UdpSocket::Endpoint::addressText() const {
    in_addr raw{};
    raw.s_addr = address;
    char text[INET_ADDRSTRLEN] = "";
    if (inet_ntop(AF_INET, &raw, text, sizeof text) == nullptr) {
        return {};
    }
    return text;
}

UdpSocket::~UdpSocket() {
    close();
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : socketFd(std::exchange(other.socketFd, -1)), wakeFd(std::exchange(other.wakeFd, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        // Releases the descriptors held so far, which would leak once overwritten below.
        close();
        socketFd = std::exchange(other.socketFd, -1);
        wakeFd = std::exchange(other.wakeFd, -1);
    }
    return *this;
}

UdpSocket::Error UdpSocket::open() {
    // Opening again starts afresh: the new eventfd has a zero counter, so an earlier interrupt no
    // longer counts.
    close();
    socketFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return lastError();
    }
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        // Saved before the clean-up, since closing the socket may change errno.
        const Error error = lastError();
        close();
        return error;
    }
    return {};
}

UdpSocket::Error UdpSocket::bind(const Endpoint& local) {
    const sockaddr_in address = toSockaddr(local);
    if (::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return lastError();
    }
    return {};
}

std::optional<UdpSocket::Endpoint> UdpSocket::localEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    return fromSockaddr(address);
}

UdpSocket::Error UdpSocket::reportPeerErrors() {
    const int enabled = 1;
    if (setsockopt(socketFd, IPPROTO_IP, IP_RECVERR, &enabled, sizeof enabled) != 0) {
        return lastError();
    }
    return {};
}

UdpSocket::Error UdpSocket::setReceiveBufferSize(int bytes) {
    if (setsockopt(socketFd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) != 0) {
        return lastError();
    }
    return {};
}

UdpSocket::Error UdpSocket::sendTo(std::string_view bytes, const Endpoint& to) {
    const sockaddr_in address = toSockaddr(to);
    // A datagram goes out whole or not at all, so there is no remainder to send in a loop.
    const ssize_t sent = ::sendto(socketFd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) {
        return lastError();
    }
    return {};
}

UdpSocket::Received UdpSocket::receiveFrom(std::span<char> buffer) {
    return waitAndReceive(buffer, std::nullopt);
}

UdpSocket::Received UdpSocket::receiveFrom(std::span<char> buffer, std::chrono::milliseconds timeout) {
    return waitAndReceive(buffer, std::chrono::steady_clock::now() + timeout);
}

UdpSocket::Received UdpSocket::waitAndReceive(std::span<char> buffer,
                                              std::optional<std::chrono::steady_clock::time_point> deadline) {
    Received result;
    pollfd waits[2] = {{socketFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (true) {
        // Worked out anew on each pass, so retries use up the same deadline instead of restarting
        // the timeout. Without a deadline, -1 makes poll wait indefinitely.
        const int waitMs = deadline ? remainingMilliseconds(*deadline) : -1;
        const int ready = ::poll(waits, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = lastError();
            return result;
        }
        // A zero from poll counts as a timeout only once the clock agrees; otherwise no event is
        // set and the loop waits for the rest.
        if (ready == 0 && deadline && std::chrono::steady_clock::now() >= *deadline) {
            result.status = Received::Status::TimedOut;
            return result;
        }
        // Tested before the socket, so an interrupt wins over a datagram that is also waiting. The
        // counter is not read back, which keeps the eventfd readable and ends later receives too.
        if ((waits[1].revents & POLLIN) != 0) {
            result.status = Received::Status::Interrupted;
            return result;
        }
        if (waits[0].revents == 0) {
            continue;
        }
        // A pending ICMP error (POLLERR) is reported by recvfrom itself.
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // Readiness can be stale, for instance when Linux drops a datagram with a bad checksum
        // after poll reported it. A blocking call would then hang beyond the reach of the deadline
        // and the interrupt.
        const ssize_t size = ::recvfrom(socketFd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (size < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            result.error = lastError();
            return result;
        }
        // The status tells a datagram apart, not the size: an empty datagram is valid and arrives
        // with size 0.
        result.status = Received::Status::Datagram;
        result.size = static_cast<std::size_t>(size);
        result.from = fromSockaddr(from);
        return result;
    }
}

void UdpSocket::interrupt() {
    const std::uint64_t one = 1;
    // The counter only has to become non-zero; a full counter is already signalled.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
}

void UdpSocket::close() {
    closeDescriptor(socketFd);
    closeDescriptor(wakeFd);
}

std::optional<std::uint32_t> UdpSocket::parseAddress(std::string_view text) {
    // inet_pton needs a terminating null, which a string_view does not promise.
    const std::string terminated(text);
    in_addr address{};
    if (inet_pton(AF_INET, terminated.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return address.s_addr;
}

std::optional<std::uint32_t> UdpSocket::resolveHost(const std::string& host, Error& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &hints, &results);
    if (status != 0) {
        // EAI_SYSTEM only says that the real reason is in errno; other codes have their own text
        // from gai_strerror.
        error = status == EAI_SYSTEM && errno != 0 ? lastError() : Error{status, gai_strerror(status)};
        return std::nullopt;
    }
    std::optional<std::uint32_t> address;
    for (const addrinfo* entry = results; entry != nullptr && !address; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        }
    }
    freeaddrinfo(results);
    // A lookup can succeed without a usable entry, and that is reported as an unknown name. On
    // success the caller's error is left as it was.
    if (!address) {
        error = {EAI_NONAME, gai_strerror(EAI_NONAME)};
    }
    return address;
}
