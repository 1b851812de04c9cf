// The stand-in game server as a program, for trying the client by hand:
//
//   game_server SCENARIO [--port N]
//
// It serves on 127.0.0.1 port N (default 1337) and N + 1 until interrupted,
// and prints every datagram the client sends.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "game_server_peer.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--port")) {
        std::cerr << "usage: game_server SCENARIO [--port N]\n";
        return 2;
    }
    const int port = argc == 4 ? std::atoi(argv[3]) : 1337;
    if (port < 1 || port > 65534) {
        std::cerr << "game_server: the port must lie from 1 to 65534\n";
        return 2;
    }
    std::string error;
    std::optional<GameServerScenario> scenario = GameServerScenario::load(argv[1], error);
    if (!scenario) {
        std::cerr << "game_server: " << error << "\n";
        return 1;
    }
    const std::size_t keyLength = scenario->key.size();
    GameServerPeer server(std::move(*scenario));
    if (!server.start(error, static_cast<std::uint16_t>(port))) {
        std::cerr << "game_server: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "serving on 127.0.0.1:" << server.messagePort() << " and :" << server.keyPort() << std::endl;
    std::size_t shown = 0;
    while (interrupted == 0) {
        const GameServerPeer::Records records = server.records();
        for (; shown < records.size(); ++shown) {
            const GameServerPeer::Recorded& record = records[shown];
            if (record.port == GameServerPeer::Recorded::Port::key) {
                std::cout << (record.bytes.empty() ? "keep-alive" : "key datagram") << std::endl;
            } else {
                // Letter and payload; the key stays off the screen.
                const std::string payload = record.bytes.substr(std::min(record.bytes.size(), 1 + keyLength));
                std::cout << "message <" << record.bytes.substr(0, 1) << "> <" << payload << ">" << std::endl;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
