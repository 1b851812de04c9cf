// Feeds outside bytes to the server dispatch as datagrams, so that no
// datagram can crash it, hang it or make the game state grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "game.h"
#include "tests/protocol/game_discarding_view.h"

// The fixture map of the protocol tests, built in code.
#include "tests/protocol/entity_fixture_support.cpp"

namespace {

Settings loopbackSettings() {
    Settings settings;
    // Replies go to a loopback port that nobody reads.
    settings.gameHost = "127.0.0.1";
    settings.gamePort = 9;
    return settings;
}

}  // namespace

// Every Game prints its set-up and every failed datagram a log line; libFuzzer reports on stderr.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return std::freopen("/dev/null", "w", stdout) == nullptr ? 1 : 0;
}

// Each input is split at its first zero byte, if any, into two datagrams, so
// that the second meets the entities and markers the first one left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<bridge> prototype = EntityFixture::emptyMap();
    static const Settings settings = loopbackSettings();
    bridge map = *prototype;
    DiscardingGameView view;
    MainThreadMailbox mailbox;
    Game game(view, map, settings, mailbox);
    game.login("fuzzer", "KEY");

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    game.serverInput(bytes.substr(0, split));
    if (split != std::string_view::npos) {
        game.serverInput(bytes.substr(split + 1));
    }
    game.update(1000);
    game.update(16);
    return 0;
}
