// The stand-in game server paced by the test: its scenario's moments come with advance(), never
// with the wall clock, so a road with slow frames sees each datagram after the same frames.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "game_server_peer.h"
#include "platform/udp_socket.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLoopback = 0x0100007f;

// What arrives at the client's socket within `wait`; empty when nothing does.
std::string nextDatagram(UdpSocket& socket, std::chrono::milliseconds wait) {
    std::array<char, 256> buffer{};
    const UdpSocket::Received received = socket.receiveFrom(buffer, wait);
    return received.status == UdpSocket::Received::Status::Datagram ? std::string(buffer.data(), received.size)
                                                                     : std::string();
}

TEST(GameServerPacing, MomentsComeWithTheTestsAdvanceNotWithTheClock) {
    GameServerScenario scenario;
    scenario.key = "PACEDKEY01234567";
    scenario.steps.push_back({0ms, {}, GameServerScenario::Step::Action::send, "first*"});
    scenario.steps.push_back({100ms, {}, GameServerScenario::Step::Action::send, "second*"});
    GameServerPeer server(scenario);
    server.paceByTest();
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    UdpSocket client;
    ASSERT_FALSE(client.open().failed());
    // Advancing before the key counts for nothing: the scenario starts with the key.
    server.advance(500ms);
    ASSERT_FALSE(client.sendTo(scenario.key, {kLoopback, server.keyPort()}).failed());
    EXPECT_EQ(nextDatagram(client, 2000ms), "first*");

    // Well past 100 ms of wall time, the second moment has not come.
    EXPECT_EQ(nextDatagram(client, 300ms), "");
    server.advance(60ms);
    EXPECT_EQ(nextDatagram(client, 200ms), "");
    server.advance(40ms);
    EXPECT_EQ(nextDatagram(client, 2000ms), "second*");
}

}  // namespace
