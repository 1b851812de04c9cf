#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/game.h"
#include "engine/input.h"
#include "engine/materials.h"
#include "engine/testing.h"
#include "game_server_peer.h"
#include "view_fixture.h"

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr const char* kKey = "KEY20CHARACTERS12345";
constexpr const char* kVoxels = "b0_0_0_00101000_0*b1_0_0_00101000_0*";

GameServerScenario scenario() {
    std::string error;
    std::optional<GameServerScenario> parsed = GameServerScenario::parse("key " + std::string(kKey) + "\n", error);
    if (!parsed) {
        throw std::runtime_error(error);
    }
    return *parsed;
}

// The program in the lobby as "alice", against the stand-in game server. The key, the forced
// unload and the leave reach the view through its mailbox, as the web flow posts them.
class ViewMatchTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        startServer();
        Settings settings;
        settings.gamePort = server->messagePort();
        settings.editorUser = editorUser;
        ASSERT_TRUE(startProgram(settings));
        view().setUserName("alice");
        view().getInterface().setScreen(View::kLobbyScreen);
        frames(2);
    }

    void startServer(std::uint16_t port = 0) {
        server = std::make_unique<GameServerPeer>(scenario());
        std::string error;
        ASSERT_TRUE(server->start(error, port)) << error;
    }

    void post(std::function<void()> work) { view().getMailbox().post(std::move(work)); }
    void postKey() {
        post([this] { view().setConnectionKey(kKey); });
    }

    // Frames until the condition holds, giving the network a moment between them.
    template <typename Condition>
    bool pump(Condition condition, std::chrono::milliseconds timeout = 2000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(2ms);
        }
        return condition();
    }
    // Lets datagrams already sent arrive and be dispatched.
    void settle() {
        std::this_thread::sleep_for(50ms);
        frames(2);
    }

    void enterRunningMatch() {
        postKey();
        frames(1);
        ASSERT_TRUE(server->waitForKeys(1, 2000ms));
        ASSERT_TRUE(server->send("l*"));
        ASSERT_TRUE(pump([this] { return view().isLoadingDone(); }));
    }

    // With the link lost: every due retry is one attempt, frames never wait, and the twelfth
    // attempt's failure gives the match up.
    void expectTwelveRetriesThenTheLobby() {
        ::testing::internal::CaptureStdout();
        int longestFrameMs = 0;
        for (int frame = 0; frame < 16 * 14 && view().getScreenId() == View::kMatchScreen; ++frame) {
            const auto before = std::chrono::steady_clock::now();
            frames(1);
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
            longestFrameMs = std::max(longestFrameMs, static_cast<int>(took.count()));
            // Each attempt's loop fails on the closed key port before the next frame, however
            // busy the machine: a link up for a few frames would put the give-up off.
            const auto deadline = std::chrono::steady_clock::now() + 1s;
            while (view().getGame().isConnected() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
        }
        const std::string output = ::testing::internal::GetCapturedStdout();
        std::size_t attempts = 0;
        for (std::size_t at = output.find("NO CONNECTION - TRY TO RECONNECT"); at != std::string::npos;
             at = output.find("NO CONNECTION - TRY TO RECONNECT", at + 1)) {
            ++attempts;
        }
        EXPECT_EQ(attempts, 12u);
        EXPECT_THAT(output, HasSubstr("game server lost"));
        EXPECT_EQ(view().getScreenId(), View::kLobbyScreen);
        EXPECT_LT(longestFrameMs, 200);
    }

    std::unique_ptr<GameServerPeer> server;
    std::string editorUser = "dev";
};

// No developer account configured.
class ViewMatchWithoutEditorTest : public ViewMatchTest {
  protected:
    ViewMatchWithoutEditorTest() { editorUser.clear(); }
};

TEST_F(ViewMatchTest, AWholeMatchAndTheNextOne) {
    const std::size_t lobbyNodes = engine::testing::liveNodes().size();

    // The key's frame switches to the match screen and runs one full step.
    postKey();
    frames(1);
    EXPECT_EQ(view().getScreenId(), View::kMatchScreen);
    EXPECT_TRUE(engine::Game::getPlayer() == view().getSpectator());
    EXPECT_TRUE(view().getBackgroundMusic());
    ASSERT_TRUE(server->waitForKeys(1, 2000ms));
    const std::uint16_t firstPort = server->downlink()->port;
    ASSERT_TRUE(pump([this] { return server->payloads('i').size() == 1; }));
    EXPECT_EQ(server->payloads('i')[0], "xxxxxxxx_0.000000_0.000000_0.000000");

    // Before "l" nothing is shown.
    ASSERT_TRUE(server->send(kVoxels));
    settle();
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    EXPECT_FALSE(view().isSceneBuilt());

    ASSERT_TRUE(server->send("l*"));
    ASSERT_TRUE(pump([this] { return view().isLoadingDone(); }));
    EXPECT_TRUE(view().isSceneBuilt());
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 2u);

    // The end: the result and its sound once, the music off.
    ASSERT_TRUE(server->send("m1nexusB*"));
    ASSERT_TRUE(pump([this] { return view().isMatchOver(); }));
    EXPECT_EQ(view().getPendingSound(), "");
    EXPECT_EQ(view().getEndEntityName(), "nexusB");
    EXPECT_FALSE(view().getBackgroundMusic());
    frames(3);
    EXPECT_EQ(view().getScreenId(), View::kMatchScreen);

    // The leave.
    post([this] { view().setUnloadRequested(); });
    frames(2);
    EXPECT_FALSE(view().getGame().isConnected());
    EXPECT_EQ(view().getScreenId(), View::kLobbyScreen);
    EXPECT_FALSE(view().isMatchOver());
    EXPECT_FALSE(view().isLoadingDone());
    EXPECT_FALSE(view().isSceneBuilt());
    EXPECT_FALSE(view().isEnterMatch());
    EXPECT_TRUE(engine::Game::getPlayer() == view().getLobbyCamera());
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    EXPECT_EQ(engine::testing::liveNodes().size(), lobbyNodes);

    // A second match keys from a new port, sends its first input again and shows nothing old.
    postKey();
    frames(1);
    ASSERT_TRUE(server->waitForKeys(2, 2000ms));
    EXPECT_NE(server->downlink()->port, firstPort);
    ASSERT_TRUE(pump([this] { return server->payloads('i').size() == 2; }));
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    EXPECT_FALSE(view().isSceneBuilt());
    EXPECT_FALSE(view().isMatchOver());
}

TEST_F(ViewMatchTest, LoadingDoneWithNothingQueuedStillBuildsTheScene) {
    postKey();
    frames(1);
    ASSERT_TRUE(server->waitForKeys(1, 2000ms));
    ASSERT_TRUE(server->send(kVoxels));
    settle();
    ASSERT_TRUE(server->send("l*"));
    ASSERT_TRUE(pump([this] { return view().isLoadingDone(); }));
    EXPECT_TRUE(view().isSceneBuilt());
    // A later frame with an empty queue keeps it.
    frames(2);
    EXPECT_TRUE(view().isSceneBuilt());
}

TEST_F(ViewMatchTest, AForcedUnloadLeavesTheLoadingScreenAndTheEditor) {
    // Outside a match it does nothing.
    post([this] { view().forceUnload(); });
    frames(1);
    EXPECT_FALSE(view().isMatchOver());
    EXPECT_FALSE(view().isUnloadRequested());

    postKey();
    frames(2);
    ASSERT_FALSE(view().isLoadingDone());
    EXPECT_TRUE(view().getBackgroundMusic());
    view().setUserName("dev");
    view().setEditorMode(true);
    post([this] { view().forceUnload(); });
    frames(1);
    EXPECT_EQ(view().getScreenId(), View::kLobbyScreen);
    EXPECT_FALSE(view().getBackgroundMusic());
    EXPECT_FALSE(view().isEditorMode());
    EXPECT_FALSE(view().getGame().isConnected());
}

TEST_F(ViewMatchTest, ANewKeyWhileAMatchIsEnteredUnloadsItFirst) {
    enterRunningMatch();
    ASSERT_TRUE(server->send(kVoxels));
    ASSERT_TRUE(pump([this] { return view().getVoxelScene().nodeCount() == 2; }));
    ASSERT_TRUE(server->send("m0nexusA*"));
    ASSERT_TRUE(pump([this] { return view().isMatchOver(); }));

    postKey();
    frames(1);
    EXPECT_FALSE(view().isMatchOver());
    EXPECT_FALSE(view().isLoadingDone());
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    EXPECT_EQ(view().getScreenId(), View::kMatchScreen);
    EXPECT_EQ(view().getReconnectBackoff(), 1);
    ASSERT_TRUE(server->waitForKeys(2, 2000ms));
}

TEST_F(ViewMatchTest, ZToggledTheEditorOnceAndOnlyForTheDeveloper) {
    enterRunningMatch();
    const auto holdZ = [this] {
        engine::testing::pressKey(engine::Input::KEY_Z);
        frames(20);
        engine::testing::releaseKey(engine::Input::KEY_Z);
        frames(2);
    };
    holdZ();
    EXPECT_FALSE(view().isEditorMode());

    view().setUserName("dev");
    holdZ();
    EXPECT_TRUE(view().isEditorMode());
    holdZ();
    EXPECT_FALSE(view().isEditorMode());
}

TEST_F(ViewMatchWithoutEditorTest, ZDoesNothingWhenNoDeveloperIsConfigured) {
    enterRunningMatch();
    view().setUserName("");
    engine::testing::pressKey(engine::Input::KEY_Z);
    frames(5);
    engine::testing::releaseKey(engine::Input::KEY_Z);
    frames(2);
    EXPECT_FALSE(view().isEditorMode());
}

TEST_F(ViewMatchTest, EditorKeysWrapTheBrushBothWaysAndToggleItsFlags) {
    enterRunningMatch();
    view().setUserName("dev");
    view().setEditorMode(true);
    ASSERT_TRUE(view().isEditorMode());
    MapEditor& editor = view().getMapEditor();
    const bridge& map = view().getMap();
    const auto tap = [this](int key) {
        engine::testing::pressKey(key);
        frames(1);
        engine::testing::releaseKey(key);
        frames(1);
    };
    editor.brush() = VoxelRecord{};
    editor.brush().shape = 0;
    editor.brush().material = 1;
    editor.paletteIndex() = 0;
    editor.rotationIndex() = 0;

    tap(engine::Input::KEY_S);  // shape - 1 wraps to the last
    EXPECT_EQ(editor.brush().shape, map.lastShapeIndex());
    EXPECT_EQ(editor.savedBrush().shape, 0);
    tap(engine::Input::KEY_W);  // and back
    EXPECT_EQ(editor.brush().shape, 0);

    const std::vector<int>& palette = editor.palette();
    ASSERT_GE(palette.size(), 6u);
    const int lastTriple = (static_cast<int>(palette.size()) / 3 - 1) * 3;
    tap(engine::Input::KEY_A);  // palette - 3 wraps to the last whole triple
    EXPECT_EQ(editor.paletteIndex(), lastTriple);
    EXPECT_EQ(editor.brush().tx1, palette[static_cast<std::size_t>(lastTriple)]);
    EXPECT_EQ(editor.brush().material, palette[static_cast<std::size_t>(lastTriple) + 2]);
    tap(engine::Input::KEY_D);
    EXPECT_EQ(editor.paletteIndex(), 0);
    EXPECT_EQ(editor.brush().tx1, palette[0]);

    const int rotations = map.lastRotationIndex(0) + 1;
    ASSERT_GT(rotations, 1);
    tap(engine::Input::KEY_Q);  // rotation - 1 wraps to the last
    EXPECT_EQ(editor.rotationIndex(), rotations - 1);
    EXPECT_EQ(editor.brush().rotation, rotations - 1);
    tap(engine::Input::KEY_E);
    EXPECT_EQ(editor.brush().rotation, 0);

    // The delete brush, then the brush it replaced.
    const VoxelRecord brush = editor.brush();
    tap(engine::Input::KEY_X);
    EXPECT_TRUE(editor.brush().isEmpty());
    EXPECT_EQ(editor.savedBrush(), brush);
    tap(engine::Input::KEY_X);
    EXPECT_EQ(editor.brush(), brush);

    tap(engine::Input::KEY_DIGIT_1);
    tap(engine::Input::KEY_DIGIT_2);
    EXPECT_TRUE(view().isMirrorBrush());
    EXPECT_TRUE(view().isRapidDelete());
    ASSERT_TRUE(view().isHideCanvas());
    ASSERT_TRUE(editor.canvas());
    tap(engine::Input::KEY_DIGIT_3);
    EXPECT_FALSE(view().isHideCanvas());
    EXPECT_TRUE(editor.canvas()->getMaterial(0) == engine::Materials::findMaterialByPath("canvas.mat"));
    tap(engine::Input::KEY_DIGIT_3);
    EXPECT_TRUE(editor.canvas()->getMaterial(0) == engine::Materials::findMaterialByPath("invisible_new.mat"));
    // The keys took no action in the input command meanwhile.
    for (const std::string& input : server->payloads('i')) {
        EXPECT_EQ(input, "xxxxxxxx_0.000000_0.000000_0.000000");
    }
    EXPECT_TRUE(editor.isArmed());
}

TEST_F(ViewMatchTest, QuickChatSendsEmotesInTheMatchAndPlainWordsAfterIt) {
    enterRunningMatch();
    engine::testing::pressKey(engine::Input::KEY_UP);
    engine::testing::pressKey(engine::Input::KEY_DOWN);
    frames(5);  // held: only the first frame counts
    engine::testing::releaseKey(engine::Input::KEY_UP);
    engine::testing::releaseKey(engine::Input::KEY_DOWN);
    frames(1);
    ASSERT_TRUE(server->send("m1nexusB*"));
    ASSERT_TRUE(pump([this] { return view().isMatchOver(); }));
    engine::testing::pressKey(engine::Input::KEY_DOWN);
    frames(1);
    engine::testing::releaseKey(engine::Input::KEY_DOWN);
    frames(1);
    ASSERT_TRUE(pump([this] { return server->payloads('j').size() >= 2; }));
    settle();
    EXPECT_THAT(server->payloads('j'), ::testing::ElementsAre("OldQ", "R0c="));
}

TEST_F(ViewMatchTest, EveryDueRetryOfALostLinkIsOneAttemptThenTheMatchIsGivenUp) {
    enterRunningMatch();
    server->shutDown();
    // The next ping finds the server gone.
    ASSERT_TRUE(pump([this] { return !view().getGame().isConnected(); }, 3000ms));

    expectTwelveRetriesThenTheLobby();
}

TEST_F(ViewMatchTest, AServerThatNeverAnswersIsGivenUpFromTheLoadingScreen) {
    postKey();
    frames(1);
    ASSERT_TRUE(server->waitForKeys(1, 2000ms));
    server->shutDown();
    // Nothing goes out while loading, so only the link's own keep-alive can find the port closed.
    ASSERT_TRUE(pump([this] { return !view().getGame().isConnected(); }, 5000ms));
    EXPECT_FALSE(view().isLoadingDone());

    expectTwelveRetriesThenTheLobby();
    EXPECT_FALSE(view().isSceneBuilt());
}

TEST_F(ViewMatchTest, APeerBackOnItsPortsWithinTheWindowRestoresTheLink) {
    enterRunningMatch();
    const std::uint16_t port = server->messagePort();
    server->shutDown();
    ASSERT_TRUE(pump([this] { return !view().getGame().isConnected(); }, 3000ms));
    // Two attempts fail, each given real time to hear of the closed port.
    ASSERT_TRUE(pump([this] { return view().getReconnectBackoff() >= 4; }));

    startServer(port);
    // A send may still report the old server's absence once; a later retry holds.
    EXPECT_TRUE(pump([this] { return view().getGame().isConnected() && view().getReconnectBackoff() == 1; }));
    EXPECT_EQ(view().getScreenId(), View::kMatchScreen);
    ASSERT_TRUE(server->send("m2nexusA*"));
    EXPECT_TRUE(pump([this] { return view().isMatchOver(); }));
}

TEST_F(ViewMatchTest, EndingTheProgramMidMatchWithWorkWaitingLeavesNothingRunning) {
    enterRunningMatch();
    ASSERT_TRUE(server->send(kVoxels));
    std::this_thread::sleep_for(30ms);
    // Posted work that would reach the view and the interface, never run.
    post([this] { view().setUnloadRequested(); });
    post([this] { view().getInterface().setScreen(View::kLobbyScreen); });
    shell->stop();
    shell.reset();
    // The server keeps sending into a client that is gone.
    EXPECT_TRUE(server->send("l*"));
    std::this_thread::sleep_for(30ms);
}

}  // namespace
