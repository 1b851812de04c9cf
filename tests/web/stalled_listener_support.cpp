/*
 * Stalls a client by listening on a loopback port and not calling accept. The constructor binds to
 * port 0, so the kernel picks a free port, and getsockname then reads it back.
 */
#include "stalled_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

StalledListener::StalledListener(Phase phase) : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // With 0 the three fillers can use up the queue; with 8 the kernel completes a client's
    // connect by itself.
    const int backlog = phase == Phase::connecting ? 0 : 8;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(socket, backlog) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    boundPort = ntohs(address.sin_port);
    if (phase == Phase::connecting) {
        for (int& filler : fillers) {
            // Non-blocking, since a connect to a full queue would otherwise hold the constructor.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // Lets the fillers' handshakes fill the queue before a client comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

StalledListener::~StalledListener() {
    for (const int filler : fillers) {
        if (filler >= 0) {
            close(filler);
        }
    }
    close(socket);
}
