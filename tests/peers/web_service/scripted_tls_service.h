#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TLS service on 127.0.0.1 that reads each request's head and answers with a
// script of raw bytes and pauses, then closes the connection. It plays the web
// services that misbehave below HTTP: header lines without end, header lines
// or a page trickling in.
class ScriptedTlsService {
  public:
    struct Piece {
        std::string bytes;
        std::chrono::milliseconds pauseAfter{0};
        int times = 1;
    };

    ScriptedTlsService(const std::string& certificatePath, const std::string& keyPath,
                       std::vector<Piece> script);
    ~ScriptedTlsService();
    ScriptedTlsService(const ScriptedTlsService&) = delete;
    ScriptedTlsService& operator=(const ScriptedTlsService&) = delete;

    // Listens on a free port; false when the certificate or the port is refused.
    bool start();
    int port() const { return boundPort; }
    // The bytes of the script that went out, over every connection, until the client stopped taking them.
    std::size_t bytesSent() const;

  private:
    void serve();
    void answer(int connection);
    // Writes the script to `tls`; stops early when the client hangs up or the service stops.
    void play(SSL* tls);
    // False when the service stopped during the pause.
    bool pause(std::chrono::milliseconds length);

    const std::vector<Piece> script;
    SSL_CTX* context = nullptr;
    int listening = -1;
    int boundPort = 0;
    std::thread acceptor;

    mutable std::mutex lock;
    std::condition_variable stopped;
    bool stopping = false;
    // The connection being answered, shut down to wake a blocked read or write at stop.
    int current = -1;
    std::size_t sent = 0;
};
