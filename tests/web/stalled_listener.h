#pragma once

// A TCP port on loopback that holds the client's connection in one phase.
class StalledListener {
  public:
    enum class Phase {
        // The accept queue is full: the kernel drops further attempts, and a connect waits as it
        // would for a host that has gone quiet.
        connecting,
        // Connections complete but nothing is ever said: a TLS handshake waits.
        handshaking,
    };

    explicit StalledListener(Phase phase);
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    // 0 when the port could not be set up.
    int port() const { return boundPort; }

  private:
    int socket;
    int fillers[3] = {-1, -1, -1};
    int boundPort = 0;
};
