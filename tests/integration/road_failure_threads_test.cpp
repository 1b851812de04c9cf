// The road with a peer failing on the way: what the player sees, and that no frame waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/input.h"
#include "imgui_interface.h"
#include "match_datagrams.h"
#include "road_fixture.h"
#include "tests/ui/gui_reader_support.h"
#include "view.h"

namespace {

using ::testing::HasSubstr;

// The longest of `count` frames, in wall time.
std::chrono::milliseconds longestFrame(RoadTest& road, int count, void (RoadTest::*frame)()) {
    // Starts at zero, so a count of 0 reports 0 ms. Each frame's time includes its pacing sleep of
    // up to 16 ms, so a bound on the result must sit well above that.
    std::chrono::steady_clock::duration longest{};
    for (int i = 0; i < count; ++i) {
        const auto started = std::chrono::steady_clock::now();
        (road.*frame)();
        longest = std::max(longest, std::chrono::steady_clock::now() - started);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

// Threads of this process.
std::size_t threadCount() {
    // Linux lists one entry here for each live thread, so counting entries counts threads.
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

class RoadFailureTest : public RoadTest {
  protected:
    // Frames of the normal pace, none held up by a peer: a frame that waited on a held request
    // would last until it is let go, or the web client's timeouts of seconds; the bound leaves
    // room for a loaded machine under the sanitizers.
    void expectFramesGoOn(int count) {
        // The pointer is formed through RoadFailureTest because frame is protected in RoadTest,
        // and a derived class may form it only through its own name. Its type still belongs to
        // RoadTest, which is what longestFrame takes.
        EXPECT_LT(longestFrame(*this, count, &RoadFailureTest::frame).count(), 1000) << "a frame waited";
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int found = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    }
};

TEST_F(RoadFailureTest, ServiceDownAtSignInKeepsTheFormUntilItIsBack) {
    ASSERT_TRUE(startClient());
    // Stopped after startClient, which reads the service's port, so the client is already running
    // when its sign-in finds nobody there.
    service->stop();
    ASSERT_TRUE(submitSignIn());
    // submitSignIn returns true once Enter is pressed, whatever the answer, so the refusal has to
    // be waited for here.
    ASSERT_TRUE(frameUntil("sign-in refused", [&] { return shows("INVALID CREDENTIALS"); }));
    EXPECT_EQ(interface().getScreenId(), 0);

    // The refused password is gone from its field: the player types it again.
    ASSERT_TRUE(service->restart());
    const GuiFrame form = readGuiFrame();
    const TextRun* label = form.findText("PASSWORD");
    ASSERT_TRUE(label);
    // The field is reached from its label, 44 units below the label's top edge: a label at y 300
    // gives a click at y 344. Only the password is typed again, so reaching the lobby also shows
    // that the name stayed in the form.
    clickAt({label->rect.min.x, label->rect.min.y + 44.0f});
    type(kPassword);
    tapKey(engine::Input::KEY_ENTER);
    ASSERT_TRUE(frameUntil("lobby", [&] { return interface().getScreenId() == 1; }));
    // Checked last, so the output of both the refused and the accepted sign-in is covered.
    expectNoSecretPrinted();
}

TEST_F(RoadFailureTest, StalledCommandsHoldNoFrameAndApplyWhenTheyCome) {
    startServer(roadMatch(2500));
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());

    service->setStalled("joinQueue", true);
    ASSERT_TRUE(click("PLAY", "queue while the service holds it"));
    // The frames are timed only once the service has recorded the request. Straight after the
    // click they could all pass before it was sent, and prove nothing about the hold.
    ASSERT_TRUE(frameUntil("joinQueue held", [&] { return !requestsFor("joinQueue").empty(); }));
    expectFramesGoOn(30);
    service->setStalled("joinQueue", false);
    ASSERT_TRUE(frameUntil("in queue", [&] { return shows("In queue"); }));

    ASSERT_TRUE(click("ACCEPT", "accept"));
    ASSERT_TRUE(frameUntil("result", [&] { return shows("Thank you!"); }));
    service->setStalled("leaveGame", true);
    // Both commands are held before the click, so that the inventory load that comes with leaving
    // cannot slip through before its own frames are timed.
    service->setStalled("getInventory", true);
    // Earlier loads may already be on record, so a new one is recognised by the count growing, not
    // by the list being non-empty.
    const std::size_t loads = requestsFor("getInventory").size();
    ASSERT_TRUE(click("Thank you!", "leave while the service holds it"));
    ASSERT_TRUE(frameUntil("leaveGame held", [&] { return !requestsFor("leaveGame").empty(); }));
    expectFramesGoOn(30);
    service->setStalled("leaveGame", false);
    ASSERT_TRUE(frameUntil("inventory asked", [&] { return requestsFor("getInventory").size() > loads; }));
    expectFramesGoOn(30);
    service->setStalled("getInventory", false);
    ASSERT_TRUE(frameUntil("lobby", [&] { return interface().getScreenId() == 1 && shows("Online"); }));
}

TEST_F(RoadFailureTest, ServiceEndingTheGameSendsThePlayerBackToTheLobby) {
    // With 0 the scenario sends no end of its own, so the unload can only be put down to the
    // service's endGame below.
    startServer(roadMatch(0));
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    ASSERT_TRUE(reachMatch());

    ASSERT_TRUE(service->withLobby([](WebServiceLobby& lobby) { return lobby.matchmaking().endGame(kUser); }));
    ASSERT_TRUE(frameUntil("forced unload", [&] { return output().find("getStatus, forceUnload") != std::string::npos; }));
    // The limit of 3 ties the screen change to the printed line: the lobby must be up within three
    // frames of it.
    ASSERT_TRUE(frameUntil("lobby", [&] { return interface().getScreenId() == 1; }, 3));
    ASSERT_TRUE(frameUntil("online", [&] { return shows("Online"); }));
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 0u);
}

TEST_F(RoadFailureTest, ServiceDownDuringTheMatchLetsItGoOnAndTheLeaveTryAgain) {
    startServer(roadMatch(3000));
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    ASSERT_TRUE(reachMatch());

    service->stop();
    // Counted after the stop, so the growth awaited below comes from pings sent while the web
    // service is down.
    const std::size_t pings = server->payloads('f').size();
    ASSERT_TRUE(frameUntil("status poll failed", [&] { return output().find("getStatus, failed") != std::string::npos; }));
    expectFramesGoOn(30);
    ASSERT_TRUE(frameUntil("pings go on", [&] { return server->payloads('f').size() > pings; }));
    ASSERT_TRUE(frameUntil("result", [&] { return shows("Thank you!"); }));

    ASSERT_TRUE(click("Thank you!", "leave without the service"));
    // The button stays, with the web error under it.
    const auto errorUnderButton = [] {
        const GuiFrame gui = readGuiFrame();
        const TextRun* button = gui.findText("Thank you!");
        return button != nullptr && std::any_of(gui.texts.begin(), gui.texts.end(), [&](const TextRun& run) {
                   // A text counts as the error when its top is at or below the button's bottom
                   // edge and its centre is less than 40 units to either side of the button's: for
                   // a button centred at x 400, between 360 and 440.
                   return run.rect.min.y >= button->rect.max.y && !run.text.empty() &&
                          std::abs(run.rect.centre().x - button->rect.centre().x) < 40.0f;
               });
    };
    ASSERT_TRUE(frameUntil("error under the button", errorUnderButton));
    EXPECT_EQ(interface().getScreenId(), 3);
    ASSERT_TRUE(service->restart());
    ASSERT_TRUE(click("Thank you!", "leave again"));
    ASSERT_TRUE(frameUntil("lobby", [&] { return interface().getScreenId() == 1; }));
    // The service was stopped during the first click, so a recorded leaveGame shows that the
    // second one got through.
    ASSERT_TRUE(frameUntil("left on the service", [&] { return !requestsFor("leaveGame").empty() && shows("Online"); }));
}

TEST_F(RoadFailureTest, GameServerGoneMidMatchIsRetriedThenGivenUp) {
    MatchScenario match = roadMatch(0);
    match.closeAt(1500);
    startServer(match);
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    ASSERT_TRUE(reachMatch());

    // Output up to here is cut off below, so only notices printed after the scene was built are
    // counted.
    const std::size_t printedBefore = output().size();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(frameUntil("given up", [&] { return interface().getScreenId() == 1; }));
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const std::string printed = output().substr(printedBefore);
    EXPECT_GE(occurrences(printed, "NO CONNECTION - TRY TO RECONNECT"), 2) << printed;
    // The time runs from the built scene, not from the server's close, so it includes what was
    // left of the 1500 ms. The lower bound shows that the client did not give up at once, the
    // upper one that its retries end.
    EXPECT_GT(tookMs.count(), 2000);
    EXPECT_LT(tookMs.count(), 6000);
    ASSERT_TRUE(frameUntil("left on the service", [&] { return !requestsFor("leaveGame").empty() && shows("Online"); }));
    ASSERT_TRUE(click("PLAY", "queue again"));
    // The match may be found before the queue text is seen, so either text shows that the client
    // can queue again.
    ASSERT_TRUE(frameUntil("in queue", [&] { return shows("In queue") || shows("GAME FOUND"); }));
}

TEST_F(RoadFailureTest, QuittingWhileARequestIsHeldCancelsItAndLeavesNoThread) {
    // Taken after SetUp, so threads the web service already runs are in both counts and only those
    // left by the client make a difference.
    const std::size_t threadsBefore = threadCount();
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    service->setStalled("joinQueue", true);
    ASSERT_TRUE(click("PLAY", "queue while the service holds it"));
    ASSERT_TRUE(frameUntil("joinQueue held", [&] { return !requestsFor("joinQueue").empty(); }));

    const auto started = std::chrono::steady_clock::now();
    // The hold on joinQueue is still set, so the client has to end the request itself; it cannot
    // count on an answer.
    stopClient();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_EQ(threadCount(), threadsBefore);
}

TEST_F(RoadFailureTest, GameServerThatNeverAnswersIsGivenUpFromTheLoadingScreen) {
    MatchScenario silent(kKey);
    // The scenario has a player and a close at 50 ms but no datagrams to send, so no scene can be
    // built. That is why the steps below stand in for reachMatch, which waits for one.
    silent.player(kUser, 1).closeAt(50);
    startServer(silent);
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    ASSERT_TRUE(click("PLAY", "queue"));
    ASSERT_TRUE(click("ACCEPT", "accept"));
    ASSERT_TRUE(frameUntil("loading screen", [&] { return interface().getScreenId() == 3; }));

    const std::size_t printedBefore = output().size();
    ASSERT_TRUE(frameUntil("given up", [&] { return interface().getScreenId() == 1; }));
    EXPECT_FALSE(view().isSceneBuilt());
    EXPECT_GE(occurrences(output().substr(printedBefore), "NO CONNECTION - TRY TO RECONNECT"), 2);
    ASSERT_TRUE(frameUntil("left on the service", [&] { return !requestsFor("leaveGame").empty() && shows("Online"); }));
}

TEST_F(RoadFailureTest, JunkBetweenTheFramesLeavesTheRoadToItsEnd) {
    MatchScenario match = roadMatch(3000);
    // These are added after roadMatch has put in its end at 3000, since a scenario's calls need
    // not be in time order. All four fall after the map burst at 100 and before the end.
    match.send(700, "Qunknown letter*")
        .send(800, "y66000")
        .send(900, "b4_300_4_00101000_1*")
        .send(1000, "xghost_2_1_.nan_10_60_90_-1_0_0_0_false_x_x_anime02_1_100/100/100/100/100/100/50/50/_*");
    startServer(match);
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(reachLobby());
    ASSERT_TRUE(reachMatch());
    ASSERT_TRUE(frameUntil("result", [&] { return shows("Thank you!"); }));
    // Counted before leaving, while the scene still stands; an extra voxel would raise the number.
    EXPECT_EQ(view().getVoxelScene().nodeCount(), 2364u) << "the voxel outside the map was placed";
    ASSERT_TRUE(click("Thank you!", "leave"));
    ASSERT_TRUE(frameUntil("lobby", [&] { return interface().getScreenId() == 1 && shows("Online"); }));
}

}  // namespace
