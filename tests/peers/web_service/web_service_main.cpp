// The stand-in web service as a program, for trying the client by hand:
//
//   web_service [--port N] [--folder DIR] [--user NAME:PASSWORD]... [--players-per-match N]
//               [--connection-key NAME:KEY]...
//
// It makes its certificates in DIR (default: ./web_service), prints where the
// authority to trust is, and serves until interrupted.
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "decimal_text.h"

#include "test_certificates.h"
#include "web_service_peer.h"

namespace {

// This type can be written in a signal handler and read by the interrupted code; volatile makes
// the waiting loop read it afresh.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

int usage() {
    std::cerr << "usage: web_service [--port N] [--folder DIR] [--user NAME:PASSWORD]... "
                 "[--players-per-match N] [--connection-key NAME:KEY]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8443;
    int playersPerMatch = 1;
    std::string folder = "web_service";
    // Pairs are split at the first colon, so "ann:pa:ss" means ann with the password "pa:ss".
    std::vector<std::pair<std::string, std::string>> users;
    std::vector<std::pair<std::string, std::string>> connectionKeys;
    // Takes an option and its value together; the bound keeps argv[i + 1] a real argument.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--folder") {
            folder = value;
        } else if (option == "--port" || option == "--players-per-match") {
            // The conditional picks which variable the number is written to.
            if (!DecimalText::readStrictInt(value, option == "--port" ? port : playersPerMatch)) {
                return usage();
            }
        } else if ((option == "--user" || option == "--connection-key") &&
                   value.find(':') != std::string::npos) {
            (option == "--user" ? users : connectionKeys)
                .emplace_back(value.substr(0, value.find(':')), value.substr(value.find(':') + 1));
        } else {
            return usage();
        }
    }
    // Complete pairs plus the program name make argc odd. A lone "--port" gives 2, which the loop
    // skips and this catches.
    if (argc % 2 == 0) {
        return usage();
    }

    // Declared before the service, so it is destroyed after it and the certificate folder outlasts
    // the server.
    const auto certificates = TestCertificates::create(folder);
    if (!certificates) {
        std::cerr << "web_service: could not make the certificates with openssl in " << folder << "\n";
        return 1;
    }
    WebServicePeer service(certificates->localhost().certificatePath, certificates->localhost().keyPath);
    service.withLobby(
        [&](WebServiceLobby& lobby) { lobby.matchmaking().setPlayersPerMatch(playersPerMatch); });
    for (const auto& [name, password] : users) {
        const bool added =
            service.withLobby([&](WebServiceLobby& lobby) { return lobby.addUser(name, password); });
        // A name given twice is refused the second time, which ends the program.
        if (!added) {
            std::cerr << "web_service: refused the user name " << name << "\n";
            return 1;
        }
    }
    for (const auto& [name, key] : connectionKeys) {
        // The name need not belong to a user, and an empty key withdraws one given earlier.
        service.withLobby([&](WebServiceLobby& lobby) { lobby.matchmaking().setConnectionKey(name, key); });
    }
    // Listening starts after the lobby is filled, so no client meets a half-configured one.
    if (!service.start(port)) {
        std::cerr << "web_service: could not listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // endl flushes, so a program reading this through a pipe gets the line while the service runs.
    std::cout << "web service on https://localhost:" << service.port() << ", authority "
              << certificates->trustedAuthorityPath() << std::endl;
    // The handler only sets the flag; the shutdown happens here, within about 100 ms.
    while (!interrupted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    service.stop();
    return 0;
}
