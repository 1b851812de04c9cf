#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game_server_peer.h"
#include "view_fixture.h"

namespace {

using namespace std::chrono_literals;
using FogClock = std::chrono::steady_clock;

constexpr const char* kKey = "KEY20CHARACTERS12345";
// The own character, with a sight stat of 100, standing in the middle of the map.
constexpr const char* kAlice =
    "xalice_1_1_.0_0_0_90_-1_0_0_0_false_x_x_animeKnight_1_100/100/100/100/100/100/50/50/_*";

// The program in the lobby as "alice" against the stand-in game server, its fog started.
class ViewFogTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        std::string error;
        std::optional<GameServerScenario> scenario =
            GameServerScenario::parse(std::string("key ") + kKey, error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<GameServerPeer>(*scenario);
        ASSERT_TRUE(server->start(error)) << error;
        Settings settings;
        settings.gamePort = server->messagePort();
        ASSERT_TRUE(startProgram(settings));
        // The lobby screen takes the interface's user name, so the name comes after it.
        view().getInterface().setScreen(View::kLobbyScreen);
        view().setUserName("alice");
        frames(2);
        view().initFogOfWar();
    }

    std::unique_ptr<GameServerPeer> server;
};

TEST_F(ViewFogTest, AFogThreadStartedBeforeLoadingEndsWithTheView) {
    view().getMailbox().post([this] { view().setConnectionKey(kKey); });
    frames(3);
    ASSERT_TRUE(view().getFogOfWar().isThreadRunning());
    EXPECT_EQ(view().getFogOfWar().publishedImages(), 0);
    const FogClock::time_point start = FogClock::now();
    shell->stop();
    shell.reset();
    // A thread left waiting for a match would hold the stop for good; the bound leaves room
    // for the rest of the shell's stop on a loaded machine under the sanitizers.
    EXPECT_LT(FogClock::now() - start, 5s);
}

TEST_F(ViewFogTest, AMatchWhoseMapChangesEveryFrameGetsFogImages) {
    view().getMailbox().post([this] { view().setConnectionKey(kKey); });
    frames(1);
    ASSERT_TRUE(server->waitForKeys(1, 2000ms));
    ASSERT_TRUE(server->send(std::string("l*") + kAlice));
    const FogClock::time_point deadline = FogClock::now() + 20s;
    int frame = 0;
    while ((view().getFogOfWar().publishedImages() < 4 || frame < 20) && FogClock::now() < deadline) {
        // One voxel built and another emptied on every frame, with the character still named.
        const int x = frame % 30;
        server->send("b" + std::to_string(x) + "_5_3_00101000_1*b" + std::to_string((x + 15) % 30) +
                     "_5_3_00000000_1*" + kAlice);
        frames(1);
        std::this_thread::sleep_for(5ms);
        ++frame;
    }
    ASSERT_TRUE(view().isLoadingDone());
    EXPECT_GE(view().getFogOfWar().publishedImages(), 4);
    // The own character sees low cells around it, which nothing but sight clears.
    const std::vector<int> coarse = view().getFogOfWar().publishedCoarse();
    ASSERT_EQ(coarse.size(), 32u * 32u * 32u);
    int seenLow = 0;
    for (int x = 0; x < 32; ++x) {
        for (int z = 0; z < 32; ++z) {
            seenLow += coarse[static_cast<std::size_t>(FogPass::coarseIndex(x, 0, z))] == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(seenLow, 0);
    EXPECT_LT(seenLow, 32 * 32);
}

}  // namespace
