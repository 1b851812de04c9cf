/*
 * Runs the real client against a local web service and game server, and drives it as a player
 * would, through mouse, keyboard and the texts on screen. Time moves through frame(), which sleeps
 * to the pace, advances the game server and steps the engine; the clicks, keys and waits are built
 * on it. frameUntil joins the steps, running frames until a condition on the GUI, the output or
 * the service's record holds. A test calls startServer, if it needs one, before startClient,
 * because the client's settings take the server's port and its clock is chosen then. TearDown ends
 * the client before the peers it talks to.
 */
#include "road_fixture.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <thread>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/engine_window_viewport.h"
#include "engine/window_manager.h"
#include "imgui_interface.h"
#include "match_datagrams.h"
#include "settings.h"
#include "view.h"

namespace {

// Both the run folder and the map datagrams of roadMatch are made from this folder, so client and
// game server work from the same map files.
const std::filesystem::path kStagedResources = std::filesystem::path(BRACKWATER_RUN_DIR) / "res";

}  // namespace

void RoadTest::SetUp() {
    // Kept before the working folder changes, since TearDown returns to it.
    previousFolder = std::filesystem::current_path();
    certificates = TestCertificates::create(previousFolder / "road_certificates");
    // A failed assertion here skips the test body but not TearDown, which therefore has to cope
    // with members that are still null.
    ASSERT_TRUE(certificates);
    service = std::make_unique<WebServicePeer>(certificates->localhost().certificatePath,
                                               certificates->localhost().keyPath);
    service->withLobby([](WebServiceLobby& lobby) {
        lobby.addUser(kUser, kPassword);
        lobby.grantCard(kUser, {.amount = 1, .colour = 2, .type = 0, .range = 1, .equippedSlot = 0});
        lobby.grantCard(kUser, {.amount = 2, .colour = 0, .type = 1, .range = 0, .equippedSlot = 1});
        // The game server's scenario is built with the same key; the two must agree for the client
        // to be let into the match.
        lobby.matchmaking().setConnectionKey(kUser, kKey);
    });
    ASSERT_TRUE(service->start());
    runFolder = std::make_unique<RunFolder>(kStagedResources, certificates->trustedAuthorityPath());
    // The client opens res/ and writes its settings file in its working folder.
    std::filesystem::current_path(runFolder->path());
    // Paths resolved by an earlier test in this process would still point into that test's folder.
    engine::DataFolder::clearResolvedPaths();
    captured = std::make_unique<CapturedOutput>(std::cout);
}

void RoadTest::TearDown() {
    // The client goes first, while both peers still exist, so its shutdown does not run against
    // destroyed ones. It does nothing if the test has already stopped the client.
    stopClient();
    engine::testing::stop();
    engine::DataFolder::setRoot({});
    server.reset();
    service.reset();
    captured.reset();
    // The process leaves the run folder before the object that owns it is destroyed.
    std::filesystem::current_path(previousFolder);
    runFolder.reset();
}

void RoadTest::startServer(const MatchScenario& match, bool pacedByFrames) {
    server = std::make_unique<GameServerPeer>(match.build());
    if (pacedByFrames) {
        server->paceByTest();
        waitSeconds = kPacedWaitSeconds;
        // Setting this also picks the client's clock: startClient passes a clock to the shell only
        // if it holds a value.
        pacedNow = std::chrono::steady_clock::now();
    }
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
}

bool RoadTest::startClient(bool window) {
    std::map<std::string, std::string> environment{
        {"BRACKWATER_WEB_HOST", "localhost"},
        {"BRACKWATER_GAME_HOST", "localhost"},
        {"BRACKWATER_WEB_PORT", std::to_string(service->port())},
    };
    // Without a game server the port is left unset, and the lookup below answers null for it.
    if (server) {
        environment["BRACKWATER_GAME_PORT"] = std::to_string(server->messagePort());
    }
    // The settings come from this map, so the variables of the machine running the test have no
    // say. The returned pointer belongs to the map's string, which outlives the call.
    const Settings settings = Settings::fromLookup([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    // The clock reads pacedNow afresh at each call, so it follows the time that frame() adds.
    shell = pacedNow ? std::make_unique<ClientShell>(settings, [this] { return *pacedNow; })
                     : std::make_unique<ClientShell>(settings);
    std::vector<const char*> arguments{"brackwater", "--data", BRACKWATER_DATA_DIR};
    if (!window) {
        arguments.push_back("--headless");
    }
    if (!shell->start(static_cast<int>(arguments.size()), arguments.data())) {
        return false;
    }
    logicStarted = engine::Engine::get()->startLogic(&shell->getWorldLogic());
    // The first frame is due 16 ms from here, however long the start took.
    lastFrame = std::chrono::steady_clock::now();
    // view() dereferences this pointer without a check, so a start without a View counts as
    // failed.
    return logicStarted && shell->getWorldLogic().getView() != nullptr;
}

void RoadTest::stopClient() {
    // Lets a test stop the client itself and TearDown call this again.
    if (!shell) {
        return;
    }
    // The engine's shutdown ends the world logic too.
    shell->stop();
    logicStarted = false;
    shell.reset();
}

void RoadTest::frame() {
    const auto due = lastFrame + std::chrono::milliseconds(kFrameMs);
    std::this_thread::sleep_until(due);
    // A late frame moves the schedule instead of being caught up: due at 116 ms but woken at 130,
    // the next is due at 146. Without this, a slow frame would be followed by a burst of frames
    // with no pause.
    lastFrame = std::max(due, std::chrono::steady_clock::now());
    if (pacedNow) {
        *pacedNow += std::chrono::milliseconds(kFrameMs);
    }
    if (server) {
        // The client's clock and the server move before the engine steps, so the step sees this
        // frame's moment on both sides.
        server->advance(std::chrono::milliseconds(kFrameMs));
    }
    // The engine takes seconds; dividing by 1000.0 keeps 16 ms as 0.016, where whole numbers would
    // give 0.
    engine::testing::stepFrame(kFrameMs / 1000.0);
}

void RoadTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

bool RoadTest::frameUntil(const std::string& step, const std::function<bool()>& condition, int limit) {
    const auto deadline = std::chrono::steady_clock::now() + waitSeconds;
    // The condition is tested before each frame, so one that already holds costs no frame. At 16
    // ms the default 900 frames take about 14.4 s, inside the 20 s bound.
    for (int i = 0; i < limit && !condition(); ++i) {
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
        frame();
    }
    // Tested once more so that the last frame's effect counts: a limit of 3 gives three frames and
    // up to four tests. A condition that held in the loop runs twice, so it must not change
    // anything.
    if (condition()) {
        return true;
    }
    ADD_FAILURE() << "step \"" << step << "\" did not come within " << limit << " frames or "
                  << waitSeconds.count() << " s; the GUI showed:\n"
                  << ::testing::PrintToString(readGuiFrame().textStrings());
    return false;
}

bool RoadTest::shows(const std::string& text) const {
    return readGuiFrame().findText(text) != nullptr;
}

bool RoadTest::click(const std::string& text, const std::string& step) {
    if (!frameUntil(step + ": \"" + text + "\" shown", [&] { return shows(text); })) {
        return false;
    }
    // The frame is read again here and lives to the end of the statement, long enough for the run
    // found in it to be used.
    clickAt(readGuiFrame().findText(text)->rect.centre());
    return true;
}

void RoadTest::clickAt(ImVec2 displayPoint) {
    const engine::ivec2 origin = engine::WindowManager::getMainWindow()->getClientPosition();
    // GUI points are relative to the window's client area, so its origin is added to place the
    // mouse. Fractions are cut off: 10.7 becomes 10.
    engine::testing::moveMouse(origin + engine::ivec2(static_cast<int>(displayPoint.x), static_cast<int>(displayPoint.y)));
    // Move, press and release each get a frame of their own, so the GUI sees the pointer over the
    // button before the press, and the press before the release.
    frame();
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frame();
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frame();
}

void RoadTest::tapKey(int key) {
    engine::testing::pressKey(key);
    frame();
    engine::testing::releaseKey(key);
    frame();
}

void RoadTest::type(const std::string& text) {
    engine::testing::typeText(text);
    // The frame lets the GUI take the text before a following key, such as Tab, moves the focus.
    frame();
}

bool RoadTest::submitSignIn() {
    if (!frameUntil("sign-in form", [&] { return shows("SIGN IN"); })) {
        return false;
    }
    // The field takes the keyboard focus in the frames after the form first shows.
    frames(5);
    type(kUser);
    tapKey(engine::Input::KEY_TAB);
    type(kPassword);
    tapKey(engine::Input::KEY_ENTER);
    // True means only that the form was submitted; callers wait for the lobby or for a refusal.
    return true;
}

bool RoadTest::signIn() {
    return submitSignIn() && frameUntil("lobby after sign-in", [&] { return interface().getScreenId() == 1; });
}

bool RoadTest::putBoosterBack() {
    return click("OPEN", "booster") && click("BACK", "card hand") &&
           frameUntil("lobby after the booster", [&] { return shows("PLAY"); });
}

bool RoadTest::reachMatch() {
    // Each step runs only if the one before it succeeded, so the first miss is the one reported.
    // Screen 3 alone is not enough, as it is already up while the match loads.
    return click("PLAY", "queue") && click("ACCEPT", "accept") &&
           frameUntil("scene built", [&] { return interface().getScreenId() == 3 && view().isSceneBuilt(); });
}

View& RoadTest::view() {
    // Valid only between a successful startClient and stopClient.
    return *shell->getWorldLogic().getView();
}

ImguiInterface& RoadTest::interface() {
    return view().getInterface();
}

std::vector<RecordedRequest> RoadTest::requestsFor(const std::string& word) const {
    std::vector<RecordedRequest> found;
    for (RecordedRequest& request : service->requests()) {
        if (request.command == word) {
            found.push_back(std::move(request));
        }
    }
    return found;
}

std::size_t RoadTest::keyDatagrams() const {
    std::size_t keys = 0;
    for (const GameServerPeer::Recorded& record : server->records()) {
        // The whole datagram must equal the key, so other traffic on the key port adds 0.
        keys += record.port == GameServerPeer::Recorded::Port::key && record.bytes == kKey ? 1 : 0;
    }
    return keys;
}

void RoadTest::expectNoSecretPrinted() const {
    const std::string printed = output();
    EXPECT_EQ(printed.find(kPassword), std::string::npos) << "the password was printed";
    EXPECT_EQ(printed.find(kKey), std::string::npos) << "the connection key was printed";
    for (const RecordedRequest& request : service->requests()) {
        if (!request.cookie) {
            continue;
        }
        const std::size_t value = request.cookie->find("sid=");
        if (value != std::string::npos) {
            // Skips the four characters of "sid=" and takes the 32 after them, so the search is
            // for the bare value and finds it even when printed without its name.
            const std::string session = request.cookie->substr(value + 4, 32);
            EXPECT_EQ(printed.find(session), std::string::npos) << "the session cookie was printed";
        }
    }
}

void RoadTest::expectNoDataMissing() const {
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // missing paths.
    EXPECT_EQ(engine::testing::missingDataPaths(), std::vector<std::string>{});
}

MatchScenario RoadTest::roadMatch(int endAt) const {
    std::string error;
    const std::vector<std::string> burst =
        MatchDatagrams::mapBurst(kStagedResources.string(), "harbour", 32, 32, error);
    // This has to be EXPECT, since ASSERT returns without a value and would not compile in a
    // function that returns a scenario.
    EXPECT_FALSE(burst.empty()) << error;
    MatchScenario match(kKey);
    match.player(kUser, 1)
        .send(100, burst)
        .send(300, MatchDatagrams::loadingDone())
        .character(kUser, 1, "anime01", {{300, {6, 1, 6}}, {3000, {14, 1, 6}}, {6000, {14, 1, 14}}})
        .character("carol", 1, "anime02", {{300, {8, 1, 4}}, {6000, {12, 1, 10}}})
        .character("dave", 2, "anime03", {{300, {24, 1, 26}}, {6000, {18, 1, 20}}})
        .character("erin", 2, "anime02", {{300, {26, 1, 24}}})
        .tower("towerA1", 1, {4, 1, 10})
        .tower("towerA2", 1, {10, 1, 4})
        .tower("towerA3", 1, {10, 1, 10})
        .tower("towerB1", 2, {27, 1, 21})
        .tower("towerB2", 2, {21, 1, 27})
        .tower("towerB3", 2, {21, 1, 21})
        .core("coreA", 1, {4, 2, 10}, "towerA1")
        .core("coreB", 2, {27, 2, 21}, "towerB1")
        .nexus("nexusA", 1, {3, 1, 3})
        .nexus("nexusB", 2, {28, 1, 28})
        .projectile("shotA", 1, 600, 1400, {6, 2, 6}, 45)
        .projectile("shotB", 2, 1200, 2200, {24, 2, 26}, 225)
        .projectile("shotC", 2, 2500, 3100, {20, 2, 20}, 180)
        .frames(300, 6000, 50)
        .send(1500, MatchDatagrams::cooldowns({1200, 0, 3400}))
        .send(1500, MatchDatagrams::charges({{0, 2}, {1, 1}}))
        .send(2000, MatchDatagrams::equip(1, 3, 1, 2, 1));
    // The clock value rises with the match: 65000 at 1000, 66000 at 2000, up to 70000 at 6000. The
    // loop does not look at endAt, so an end at 2500 still leaves later updates in the scenario.
    for (int at = 1000; at <= 6000; at += 1000) {
        match.send(at, MatchDatagrams::clock(65000 + at - 1000))
            .send(at, MatchDatagrams::scores("1", "0",
                                             {{kUser, 1, "1", "0", "120"},
                                              {"carol", 1, "0", "1", "40"},
                                              {"dave", 2, "0", "1", "30"},
                                              {"erin", 2, "0", "0", "10"}}));
    }
    if (endAt > 0) {
        match.send(endAt, MatchDatagrams::end(1, "nexusB"));
    }
    return match;
}
