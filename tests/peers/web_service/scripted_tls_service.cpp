/*
 * Serves one scripted answer per TLS connection from a single background thread, so clients are
 * answered one after another. The constructor loads the certificate, start binds the port and
 * launches the thread, and serve then takes each connection through answer and play. The lock
 * guards the stop flag, the current connection and the byte count, which the thread shares with
 * its owner. Destruction sets the flag and wakes the thread from whatever it blocks on before
 * joining it.
 */
#include "scripted_tls_service.h"

#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedTlsService::ScriptedTlsService(const std::string& certificatePath, const std::string& keyPath,
                                       std::vector<Piece> script)
    : script(std::move(script)), context(SSL_CTX_new(TLS_server_method())) {
    // A certificate or key that does not load leaves the context null, which start reports as
    // false.
    if (context != nullptr &&
        (SSL_CTX_use_certificate_chain_file(context, certificatePath.c_str()) != 1 ||
         SSL_CTX_use_PrivateKey_file(context, keyPath.c_str(), SSL_FILETYPE_PEM) != 1)) {
        SSL_CTX_free(context);
        context = nullptr;
    }
}

ScriptedTlsService::~ScriptedTlsService() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        // serve closes the connection under this same lock, so the number cannot belong to some
        // other descriptor by the time it is shut down.
        if (current >= 0) {
            shutdown(current, SHUT_RDWR);
        }
    }
    stopped.notify_all();
    if (listening >= 0) {
        // Wakes the acceptor out of accept().
        shutdown(listening, SHUT_RDWR);
    }
    if (acceptor.joinable()) {
        acceptor.join();
    }
    // Closed only after the join, since the thread may use the descriptor until it ends.
    if (listening >= 0) {
        close(listening);
    }
    SSL_CTX_free(context);
}

bool ScriptedTlsService::start() {
    if (context == nullptr) {
        return false;
    }
    listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still has port 0, which lets the system choose a free one; getsockname then
    // reads back which. On failure the destructor closes the socket.
    if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listening, 8) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    boundPort = ntohs(address.sin_port);
    acceptor = std::thread(&ScriptedTlsService::serve, this);
    return true;
}

std::size_t ScriptedTlsService::bytesSent() const {
    std::lock_guard<std::mutex> guard(lock);
    return sent;
}

void ScriptedTlsService::serve() {
    // A client that hangs up turns the next write into SIGPIPE, here only a failed write.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    while (true) {
        const int connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            // A connection accepted just as the service stops was not yet in `current` for the
            // destructor to shut down, so it is dropped here.
            if (stopping) {
                close(connection);
                return;
            }
            current = connection;
        }
        answer(connection);
        std::lock_guard<std::mutex> guard(lock);
        current = -1;
        close(connection);
    }
}

void ScriptedTlsService::answer(int connection) {
    SSL* tls = SSL_new(context);
    SSL_set_fd(tls, connection);
    if (SSL_accept(tls) == 1) {
        // The request's head, up to its blank line; a body is never expected.
        std::string head;
        char buffer[4096];
        int got = 0;
        // The whole head is searched after each read, because the blank line may be split between
        // two reads. Reading also ends once 65536 bytes have come without one, and the script is
        // still played then; it is skipped only when a read fails.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
               (got = SSL_read(tls, buffer, sizeof buffer)) > 0) {
            head.append(buffer, static_cast<std::size_t>(got));
        }
        if (got > 0) {
            play(tls);
        }
        SSL_shutdown(tls);
    }
    SSL_free(tls);
}

void ScriptedTlsService::play(SSL* tls) {
    for (const Piece& piece : script) {
        for (int time = 0; time < piece.times; ++time) {
            // A piece without bytes is a plain pause. The pause follows each repetition, so a
            // piece with times = 3 and a pause of 100 ms takes at least 300 ms.
            if (!piece.bytes.empty() &&
                SSL_write(tls, piece.bytes.data(), static_cast<int>(piece.bytes.size())) <= 0) {
                return;
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                sent += piece.bytes.size();
            }
            if (!pause(piece.pauseAfter)) {
                return;
            }
        }
    }
}

bool ScriptedTlsService::pause(std::chrono::milliseconds length) {
    std::unique_lock<std::mutex> guard(lock);
    // The flag is tested before any waiting, so even a pause of zero reports a stop.
    return !stopped.wait_for(guard, length, [this] { return stopping; });
}
