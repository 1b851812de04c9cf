// The road of a match step by step, shared by the headless and the window run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sound_source.h"
#include "engine/testing.h"
#include "entity_scene.h"
#include "imgui_interface.h"
#include "lobby_scene.h"
#include "road_fixture.h"
#include "skill_record.h"
#include "tests/ui/gui_reader_support.h"
#include "view.h"
#include "web_flow.h"

namespace {

using ::testing::HasSubstr;

// Live sound sources playing that file.
int soundsOf(const std::string& file) {
    int playing = 0;
    for (const engine::NodePtr& node : engine::testing::liveNodes()) {
        const engine::SoundSourcePtr sound = engine::SoundSource::cast(node);
        const std::string& sample = sound ? sound->getSampleName() : std::string();
        if (sound && sound->isPlaying() && sample.size() >= file.size() &&
            sample.compare(sample.size() - file.size(), file.size(), file) == 0) {
            ++playing;
        }
    }
    return playing;
}

const std::string kNeutralInput = "xxxxxxxx_0.000000_0.000000_0.000000";

// The two cards the service equips for alice in slots 0 and 1, each id followed by "/", and the empty slot 2.
const std::string kLoadoutText =
    SkillRecord::make(1, 2, 0, 1).id + "/" + SkillRecord::make(2, 0, 1, 0).id + "//";

}  // namespace

void RoadTest::driveRoad(const Moment& moment) {

    // Start: the sign-in form, nothing asked of either peer.
    frames(10);
    EXPECT_EQ(interface().getScreenId(), 0);
    EXPECT_TRUE(shows("SIGN IN"));
    EXPECT_TRUE(service->requests().empty());
    EXPECT_TRUE(server->records().empty());

    // Sign-in through the form: the name typed into the focused field, Tab, password, Enter.
    ASSERT_TRUE(signIn());
    EXPECT_THAT(output(), HasSubstr("setScreen, screenID <1>"));
    const std::vector<RecordedRequest> requests = service->requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/");
    EXPECT_EQ(requests[1].method, "POST");
    const auto login = requests[1].arguments.find("login");
    ASSERT_NE(login, requests[1].arguments.end());
    EXPECT_EQ(login->second, "Log+me+in");
    ASSERT_TRUE(frameUntil("user data loaded", [&] {
        return !requestsFor("getData").empty() && !requestsFor("getInventory").empty() &&
               interface().getSkins().size() == 3;
    }));
    for (const std::string word : {"loggedIn", "getData", "getInventory"}) {
        const std::vector<RecordedRequest> sent = requestsFor(word);
        ASSERT_FALSE(sent.empty()) << word;
        ASSERT_TRUE(sent.front().cookie) << word;
        EXPECT_THAT(*sent.front().cookie, HasSubstr("sid=")) << word;
    }
    EXPECT_EQ(view().getLobbyScene().getSkinName(), "anime01");
    EXPECT_EQ(interface().getSkillsText(), kLoadoutText);

    // The granted cards come as a booster first: opened, looked at, put back.
    ASSERT_TRUE(putBoosterBack());

    // The lobby: polls about once a second of wall time (the web thread keeps its own pace,
    // whatever the frames do), "Online" and PLAY.
    const std::size_t before = requestsFor("getStatus").size();
    const auto pollsFrom = std::chrono::steady_clock::now();
    frames(150);
    const std::size_t polls = requestsFor("getStatus").size() - before;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - pollsFrom);
    EXPECT_GE(polls, 1u);
    EXPECT_LE(polls, static_cast<std::size_t>(seconds.count()) + 2u) << "in " << seconds.count() << " s";
    EXPECT_FALSE(requestsFor("getDataPeriodic").empty());
    EXPECT_TRUE(shows("Online")) << ::testing::PrintToString(readGuiFrame().textStrings());
    EXPECT_TRUE(shows("PLAY"));


    moment("lobby");

    // PLAY: the queue, CANCEL in its place. The service finds the one-player match at its next
    // poll, which it holds until the queue has shown, however slow the frames.
    service->setStalled("getStatus", true);
    ASSERT_TRUE(click("PLAY", "queue"));
    ASSERT_TRUE(frameUntil("in queue", [&] { return !requestsFor("joinQueue").empty() && shows("In queue"); }));
    EXPECT_TRUE(shows("CANCEL"));
    service->setStalled("getStatus", false);

    // Found: ACCEPT and REJECT.
    ASSERT_TRUE(frameUntil("game found", [&] { return shows("GAME FOUND"); }));
    EXPECT_TRUE(shows("REJECT"));
    ASSERT_TRUE(click("ACCEPT", "accept"));
    ASSERT_TRUE(frameUntil("accepted", [&] { return !requestsFor("acceptGame").empty(); }));

    // Join: skin and loadout sent, the key masked, the key datagram at the key port.
    ASSERT_TRUE(frameUntil("joined", [&] { return !requestsFor("joinGame").empty() && interface().getScreenId() == 3; }));
    const RecordedRequest join = requestsFor("joinGame").front();
    EXPECT_EQ(join.arguments.find("skinName")->second, "anime01");
    EXPECT_EQ(join.arguments.find("skills")->second, kLoadoutText);
    EXPECT_THAT(output(), HasSubstr("joinGame, result <07****************>"));
    ASSERT_TRUE(frameUntil("key datagram", [&] { return keyDatagrams() == 1; }));
    EXPECT_FALSE(view().isSceneBuilt());

    // Loading: the map arrives, pings are echoed, the clock reply goes out.
    ASSERT_TRUE(frameUntil("loading done", [&] { return view().isSceneBuilt(); }));
    EXPECT_THAT(output(), HasSubstr("LOADING DONE"));
    ASSERT_TRUE(frameUntil("map nodes", [&] { return view().getVoxelScene().nodeCount() == 2364; }));
    ASSERT_TRUE(frameUntil("clock", [&] { return interface().getGameTimeText() == "01:05"; }));
    ASSERT_TRUE(frameUntil("clock reply and ping", [&] {
        return !server->payloads('y').empty() && !server->payloads('f').empty();
    }));
    EXPECT_EQ(server->payloads('y').front(), "00000000*");

    // Play: W held ten frames, then released; the input goes out and comes back neutral.
    engine::testing::pressKey(engine::Input::KEY_W);
    frames(10);
    engine::testing::releaseKey(engine::Input::KEY_W);
    ASSERT_TRUE(frameUntil("walk and stop sent", [&] {
        const std::vector<std::string> inputs = server->payloads('i');
        const auto walk = std::find(inputs.begin(), inputs.end(), "000rxxxx_0.000000_0.000000_0.000000");
        return walk != inputs.end() && std::find(walk, inputs.end(), kNeutralInput) != inputs.end();
    }));
    // A click on the floor below the character: a shot with an aim.
    clickAt({640.0f, 600.0f});
    ASSERT_TRUE(frameUntil("shot sent", [&] {
        for (const std::string& input : server->payloads('i')) {
            if (input.substr(4, 1) == "A" && input.substr(5, 3) != "xxx") {
                return true;
            }
        }
        return false;
    }));

    // The scene follows the server: every entity has a node, the walkers and the camera move.
    EntityScene& entities = view().getEntityScene();
    for (const std::string name : {"alice", "carol", "dave", "erin", "towerA1", "towerB3", "coreA", "coreB",
                                   "nexusA", "nexusB"}) {
        EXPECT_TRUE(entities.findEntityNode(name)) << name;
    }
    ASSERT_TRUE(entities.getLocalNode());
    EXPECT_EQ(entities.getLocalNode(), entities.findEntityNode("alice"));
    const engine::vec3 aliceBefore = entities.getLocalNode()->getWorldPosition();
    const engine::vec3 daveBefore = entities.findEntityNode("dave")->getWorldPosition();
    const Vec3f cameraBefore = entities.getCameraTarget();
    frames(20);
    EXPECT_GT((entities.getLocalNode()->getWorldPosition() - aliceBefore).length(), 0.1f);
    EXPECT_GT((entities.findEntityNode("dave")->getWorldPosition() - daveBefore).length(), 0.1f);
    EXPECT_FALSE(entities.getCameraTarget() == cameraBefore);
    // The third shot flies from 2,500 ms to 3,100 ms; its node goes with its end.
    ASSERT_TRUE(frameUntil("shot flying", [&] { return entities.findEntityNode("shotC") != nullptr; }));
    ASSERT_TRUE(frameUntil("shot ended", [&] { return entities.findEntityNode("shotC") == nullptr; }));

    // Chat: Enter opens the input, "hello", Enter sends it to the team; UP sends the emote.
    tapKey(engine::Input::KEY_ENTER);
    ASSERT_TRUE(frameUntil("chat input", [&] { return interface().isChatActive(); }));
    type("hello");
    tapKey(engine::Input::KEY_ENTER);
    tapKey(engine::Input::KEY_UP);
    ASSERT_TRUE(frameUntil("chat sent and acknowledged", [&] {
        const std::vector<std::string> acks = server->payloads('k');
        return std::find(acks.begin(), acks.end(), "0_2_/1_1_/") != acks.end();
    }));
    EXPECT_THAT(server->payloads('g'), ::testing::Contains(HasSubstr("aGVsbG8=")));
    EXPECT_THAT(server->payloads('j'), ::testing::Contains(HasSubstr("OldQ")));
    // The team line under alice's name; the emote over her head, not as a line.
    EXPECT_THAT(readGuiFrame().textStrings(), ::testing::IsSupersetOf({"alice", "hello", "WP"}));
    EXPECT_THAT(readGuiFrame().textStrings(), ::testing::Not(::testing::Contains(HasSubstr("OldQ"))));
    moment("match");
    ASSERT_TRUE(frameUntil("emote gone after its second", [&] { return !shows("WP"); }, 90));

    // The end: alice's team won.
    ASSERT_TRUE(frameUntil("result", [&] { return shows("Thank you!"); }));
    frames(2);
    EXPECT_EQ(soundsOf("win.wav"), 1);
    EXPECT_EQ(soundsOf("lose.wav") + soundsOf("draw.wav"), 0);
    EXPECT_FALSE(view().getBackgroundMusic() && view().getBackgroundMusic()->isPlaying());
    // The result fades in over half a second.
    frames(40);
    moment("result");

    // Leave: the service is told, the inventory reloads, the lobby is back as it was.
    const std::size_t inventoryLoads = requestsFor("getInventory").size();
    ASSERT_TRUE(click("Thank you!", "leave"));
    ASSERT_TRUE(frameUntil("back in the lobby", [&] { return interface().getScreenId() == 1; }));
    ASSERT_TRUE(frameUntil("left on the service", [&] {
        return !requestsFor("leaveGame").empty() && requestsFor("getInventory").size() > inventoryLoads &&
               shows("Online");
    }));
    EXPECT_EQ(service->withLobby([](WebServiceLobby& lobby) { return lobby.matchmaking().status(kUser); }), 1);
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    for (const std::string name : {"alice", "dave", "towerA1", "nexusB"}) {
        EXPECT_FALSE(entities.findEntityNode(name)) << name;
    }
    // The server's equip of slot 1 lasted only for the match.
    EXPECT_EQ(interface().getSkillsText(), kLoadoutText);
    const std::size_t datagramsAtStop = server->records().size();
    frames(60);
    EXPECT_EQ(server->records().size(), datagramsAtStop) << "the client sent after the match";

    // Again: a second join from a new port, the loading screen over an empty scene.
    const std::uint16_t firstPort = server->downlink()->port;
    ASSERT_TRUE(click("PLAY", "second queue"));
    ASSERT_TRUE(click("ACCEPT", "second accept"));
    ASSERT_TRUE(frameUntil("second key datagram", [&] { return keyDatagrams() == 2; }));
    EXPECT_NE(server->downlink()->port, firstPort);
    EXPECT_EQ(interface().getScreenId(), 3);
    EXPECT_FALSE(view().isSceneBuilt());
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
    // The stand-in's ping echo carries the last characters it sent, so only the rest must be gone.
    for (const std::string name : {"towerA1", "coreB", "nexusA", "shotA"}) {
        EXPECT_FALSE(entities.findEntityNode(name)) << name;
    }

}
