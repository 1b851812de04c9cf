/*
 * Runs a whole match scene against a game server on loopback, so records cross real sockets before
 * they become nodes. Tests send state texts from the server, then pump frames on the test thread
 * until the scene shows the result, since arrival time is not under their control. One test
 * follows floor, characters and a shot into nodes, sounds and minimap calls; the other follows a
 * death and revival and counts the input messages that come back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/node_reference.h"
#include "game_server_peer.h"
#include "scene_fixture.h"

namespace {

using namespace std::chrono_literals;

// The server's scenario and the login must use the same key, so both take it from here.
constexpr const char* kKey = "KEY20CHARACTERS12345";

// The scene of a match fed by the stand-in game server over loopback.
class SceneNetworkTest : public SceneTest {
  protected:
    // The server starts before the world because its port goes into the settings the game is built
    // with. The final wait lets the login's key reach the server before a test sends anything.
    void SetUp() override {
        SceneTest::SetUp();
        const std::string data = std::string(BRACKWATER_FIXTURES_DIR) + "/scene";
        engine::DataFolder::setRoot(data);
        ASSERT_TRUE(engine::testing::startHeadless(data));
        std::string error;
        std::optional<GameServerScenario> scenario = GameServerScenario::parse("key " + std::string(kKey) + "\n", error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<GameServerPeer>(*scenario);
        ASSERT_TRUE(server->start(error)) << error;
        Settings settings;
        settings.gameHost = "127.0.0.1";
        settings.gamePort = server->messagePort();
        world = std::make_unique<SceneWorld>(settings);
        world->game.login("alice", kKey);
        world->game.startConnection();
        ASSERT_TRUE(server->waitForKeys(1, 2000ms));
    }
    // The client side goes first, while the server it is connected to still exists.
    void TearDown() override {
        world.reset();
        server.reset();
        SceneTest::TearDown();
    }

    // Runs frames until the condition holds or three seconds of real time pass. The condition is
    // tested before each frame, so one that already holds costs no frame. The ms argument is scene
    // time and independent of the 2 ms sleep: with 100, an animation runs far faster than the
    // clock.
    template <typename Condition>
    bool pump(Condition condition, int ms = 16) {
        const auto deadline = std::chrono::steady_clock::now() + 3000ms;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            world->frame(ms);
            std::this_thread::sleep_for(2ms);
        }
        return condition();
    }
    // Gives an empty path when the cast yields no node reference, so a missing entity shows up as
    // a failed comparison instead of a crash.
    std::string nodeFile(const std::string& name) {
        const auto node = engine::NodeReference::cast(world->entities.findEntityNode(name));
        return node ? node->getNodePath() : "";
    }

    std::unique_ptr<GameServerPeer> server;
    std::unique_ptr<SceneWorld> world;
};

TEST_F(SceneNetworkTest, FloorCharactersAndShotFromTheServerBecomeNodes) {
    std::string floor;
    for (int x = 10; x < 13; ++x) {
        for (int z = 10; z < 13; ++z) {
            floor += "b" + std::to_string(x) + "_0_" + std::to_string(z) + "_00101000_0*";
        }
    }
    ASSERT_TRUE(server->send(floor + "l*"));
    const std::string characters =
        characterState("alice", 1, -4, 1, -4) + characterState("bob", 2, -2, 1, -4, 0, "x", "x", "anime00");
    ASSERT_TRUE(server->send(characters + shotState("shot", 1, -4, 2, -3, "particlesRed", 1)));
    // Floor and entities travel in separate sends, so the wait covers both: the shot, which is the
    // last record of its message, and all 3 x 3 cubes.
    ASSERT_TRUE(pump([this] { return world->entities.findEntityNode("shot") && world->voxels.nodeCount() == 9; }));

    EXPECT_EQ(world->minimap.calls.size(), 9u);
    EXPECT_TRUE(world->voxels.findNode({11, 0, 11}));
    EXPECT_EQ(nodeFile("alice"), "anime01.node");
    EXPECT_EQ(nodeFile("bob"), "anime00.node");
    EXPECT_EQ(nodeFile("shot"), "particles_red_27.node");
    EXPECT_TRUE(world->animator.findRecord("alice") && world->animator.findRecord("bob"));
    EXPECT_EQ(world->entities.getLocalNode(), world->entities.findEntityNode("alice"));
    ASSERT_TRUE(world->sounds.find("shot"));
    EXPECT_TRUE(world->sounds.find("shot")->isPlaying());
    EXPECT_EQ(world->entities.getEntityMarkers().size(), 2u);
}

// Three identical inputs are sent in all, two before the landing and one after it. Exactly two may
// reach the server: the immediate repeat is held back, and the landing makes the same input count
// as new.
TEST_F(SceneNetworkTest, EndOfTheRevivalLandingSendsTheSameInputAgain) {
    ASSERT_TRUE(server->send("l*" + characterState("alice", 1, 0, 1, 0, 0, "d")));
    ASSERT_TRUE(pump([this] {
        // The record does not exist until the character's state has arrived and a frame has run,
        // hence the null check. Later waits can dereference it directly.
        const AnimationRecord* record = world->animator.findRecord("alice");
        return record != nullptr && record->action == AnimationRecord::kDeath;
    }));
    const InputCommand standing;
    world->game.sendInput(standing);
    world->game.sendInput(standing);
    // The death plays out, then the revival's landing.
    ASSERT_TRUE(pump([this] { return world->animator.findRecord("alice")->layers[AnimationRecord::kDeath].frame > 109.0f; }, 100));
    ASSERT_TRUE(server->send(characterState("alice", 1, 0, 1, 0, 0, "y")));
    ASSERT_TRUE(pump([this] { return world->animator.findRecord("alice")->action == AnimationRecord::kHitGround; }));
    ASSERT_TRUE(pump([this] { return !world->animator.findRecord("alice")->locked; }, 50));
    EXPECT_EQ(world->game.findEntity("alice")->getPosition(), world->map->getParkingPoint());
    world->game.sendInput(standing);
    // Waits for at least two inputs, then the exact count below catches a third.
    ASSERT_TRUE(server->waitFor([](const GameServerPeer::Records& records) {
        int inputs = 0;
        for (const GameServerPeer::Recorded& record : records) {
            // The size is tested first because a recorded message may be empty and has no first
            // byte then.
            inputs += !record.bytes.empty() && record.bytes[0] == 'i';
        }
        return inputs >= 2;
    }, 2000ms));
    const std::vector<std::string> inputs = server->payloads('i');
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0], inputs[1]);
}

}  // namespace
