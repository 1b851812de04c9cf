/*
 * Runs the complete flow against a local test service, in real time and with requests answered on
 * other threads. A test triggers an action, then pumps until the board, the view or the service's
 * request log shows the effect, or a deadline passes. The service can be told to stall a kind of
 * request or to give a scripted answer, which makes slow, failing and contradictory replies
 * repeatable. Waits for something to happen end early; waits that prove nothing happens run their
 * full time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base64.h"
#include "web_flow_fixture.h"
#include "web_status_texts.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "KEY0123456789ABC";

// Puts a reply into the page form the flow reads, so a test can script one by its digits: "13" is
// error 1 with status 3.
std::string statusPage(const std::string& reply) {
    return "<html><script>location.hash = \"result:" + reply + "\";</script></html>";
}

TEST_F(WebFlowTest, FromSignInThroughAMatchAndBackWithNothingSecretOnTheConsole) {
    service->withLobby([](WebServiceLobby& lobby) { lobby.matchmaking().setConnectionKey("alice", kKey); });
    // Capturing starts before the sign-in, because the password and the session cookie pass
    // through there and would be missed later.
    testing::internal::CaptureStdout();
    signInAlice();
    EXPECT_EQ(view.skins, (std::vector<std::string>{"anime01", "anime02", "anime03"}));
    EXPECT_EQ(view.skinName, "anime01");
    EXPECT_EQ(view.lobbyUser, "alice");
    EXPECT_EQ(flow->getUserName(), "alice");

    // A private message on its way in, and one out.
    service->actAs("alice", "requestFriend", {{"targetUsername", "bob"}, {"action", "0"}});
    service->actAs("bob", "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}});
    service->actAs("bob", "messageFriend", {{"targetUsername", "alice"}, {"message", base64Encode("meet at nine")}});
    ASSERT_TRUE(pumpUntil([this] { return flow->getFriends().conversation("bob").size() == 1; }, 5s));
    EXPECT_EQ(flow->getFriends().conversation("bob")[0].text, "meet at nine");
    flow->getFriends().openConversation("bob");
    // No name is given: the message goes to the conversation opened just before, which is why the
    // log is searched for bob below.
    EXPECT_TRUE(flow->sendFriendMessage("see you there"));

    // Actions 0, 2 and 4 are PLAY, ACCEPT and LEAVE. The board is waited for at 3, a found game,
    // before accepting, since ACCEPT sends nothing in an earlier status.
    flow->webAction(0);
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 3; }, 5s));
    flow->webAction(2);
    ASSERT_TRUE(pumpUntil([this] { return !view.keys.empty(); }, 5s));
    EXPECT_EQ(board.getWebStatus(), 7);
    // The poll goes on in the game, and the key is handed over once.
    view.screen = 3;
    pumpFor(2500ms);
    EXPECT_EQ(view.keys, (std::vector<std::string>{kKey}));
    EXPECT_EQ(countRequests("joinGame"), 1u);
    EXPECT_EQ(view.forceUnloads, 0);

    flow->webAction(4);
    ASSERT_TRUE(pumpUntil([this] { return view.unloadRequests == 1; }, 5s));
    view.screen = 1;
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 1; }, 5s));
    // The flow is destroyed before the capture ends, so whatever it prints while shutting down is
    // searched too.
    flow.reset();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_NE(out.find("joinGame, result <07****************>"), std::string::npos);
    EXPECT_NE(out.find("leaveGame, result <08>"), std::string::npos);
    EXPECT_NE(out.find("username <bob> currentMessage <****************>"), std::string::npos);
    const auto requests = service->requests();
    std::string cookie;
    for (const RecordedRequest& request : requests) {
        if (request.cookie && !request.cookie->empty()) {
            cookie = *request.cookie;
        }
    }
    ASSERT_FALSE(cookie.empty());
    const std::string sid = cookie.substr(cookie.find('=') + 1, 32);
    // Messages travel as Base64, so both the plain and the encoded form have to be absent from the
    // output.
    for (const std::string& secret : {std::string(kAlicePassword), sid, std::string(kKey), std::string("meet at nine"),
                                      base64Encode("meet at nine"), std::string("see you there"),
                                      base64Encode("see you there")}) {
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
    }
}

TEST_F(WebFlowTest, AGameGivenUpIsLeftAgainWithEachPollWhileTheServiceStillHoldsIt) {
    service->withLobby([](WebServiceLobby& lobby) { lobby.matchmaking().setConnectionKey("alice", kKey); });
    signInAlice();
    flow->webAction(0);
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 3; }, 5s));
    flow->webAction(2);
    ASSERT_TRUE(pumpUntil([this] { return !view.keys.empty(); }, 5s));
    view.screen = 3;
    // The service misses the first two leaves and keeps the game.
    service->answerOnceWith("leaveGame", statusPage("1"));
    service->answerOnceWith("leaveGame", statusPage("1"));

    flow->leaveLostGame();
    view.screen = 1;
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 1; }, 10s));
    EXPECT_EQ(WebStatusTexts::statusText(board.getWebStatus()), "Online");
    EXPECT_EQ(countRequests("leaveGame"), 3u);
    // Once the service lets go, nothing more is sent, and PLAY queues again.
    pumpFor(1500ms);
    EXPECT_EQ(countRequests("leaveGame"), 3u);
    flow->webAction(0);
    EXPECT_TRUE(pumpUntil([this] { return board.getWebStatus() == 2; }, 5s));
}

TEST_F(WebFlowTest, AStalledStatusRequestHoldsUpNeitherThePeriodicDataNorASecondRequest) {
    signInAlice();
    service->setStalled("getStatus", true);
    ASSERT_TRUE(service->waitForRequests(service->requests().size() + 1, 3000ms));
    const std::size_t statusBefore = countRequests("getStatus");
    const std::size_t periodicBefore = countRequests("getDataPeriodic");
    testing::internal::CaptureStdout();
    pumpFor(3200ms);
    const std::string out = testing::internal::GetCapturedStdout();
    // At most the one in flight: never two at once.
    EXPECT_LE(countRequests("getStatus"), statusBefore + 1);
    EXPECT_GE(countRequests("getDataPeriodic"), periodicBefore + 2);
    EXPECT_NE(out.find("skip status request, still running"), std::string::npos);
    service->setStalled("getStatus", false);
}

TEST_F(WebFlowTest, AFailingJoinIsRetriedOncePerSecondUntilTheGameEnds) {
    signInAlice();
    // A skin alice does not own: every join answers "Character invalid".
    view.skinName = "ghost";
    flow->webAction(0);
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 3; }, 5s));
    flow->webAction(2);
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 6; }, 5s));
    ASSERT_TRUE(pumpUntil([this] { return !board.getWebErrorText().empty(); }, 5s));
    EXPECT_EQ(board.getWebErrorText(), "Character invalid");
    const std::size_t joinsBefore = countRequests("joinGame");
    pumpFor(3000ms);
    const std::size_t joins = countRequests("joinGame") - joinsBefore;
    // One try per second gives about three in this window; the range of 2 to 4 allows for where
    // the window falls between tries and for a slow machine.
    EXPECT_GE(joins, 2u);
    EXPECT_LE(joins, 4u);
    EXPECT_TRUE(view.keys.empty());
    // The service ends the game: the status request brings the player back.
    service->withLobby([](WebServiceLobby& lobby) { EXPECT_TRUE(lobby.matchmaking().endGame("alice")); });
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 1; }, 5s));
}

TEST_F(WebFlowTest, AJoinedPartyKeepsPlayFromQueueing) {
    signInAlice();
    service->actAs("alice", "requestFriend", {{"targetUsername", "bob"}, {"action", "0"}});
    service->actAs("bob", "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}});
    EXPECT_NE(service->actAs("bob", "requestParty", {{"targetUsername", "alice"}}).find("result:0"),
              std::string::npos);
    const auto invited = [this] { return flow->getGroups().getGroups().count({"bob", "DUO"}) == 1; };
    ASSERT_TRUE(pumpUntil(invited, 5s));
    // This refers to a group inside the flow's book, so it is used before the next pump, when a
    // poll may rebuild the groups.
    const auto& members = flow->getGroups().getGroups().at({"bob", "DUO"});
    EXPECT_EQ(GroupBook::headerButtons("bob", "DUO", members, "alice"),
              (std::vector<GroupButton>{{"JOIN", "bob", 0}, {"LEAVE", "bob", 1}}));
    flow->answerGroup("DUO", "bob", GroupBook::kJoin);
    ASSERT_TRUE(pumpUntil([this] { return view.joinedParty; }, 5s));
    flow->webAction(0);
    // An unwanted joinQueue gets half a second to show up before its absence is counted.
    pumpFor(500ms);
    EXPECT_EQ(countRequests("joinQueue"), 0u);
    EXPECT_EQ(board.getWebStatus(), 1);
}

TEST_F(WebFlowTest, CommandRepliesAgainstTheirGates) {
    signInAlice();
    struct Case {
        const char* name;
        int status;
        int action;
        const char* word;
        std::string reply;
        bool sent;
        int statusAfter;
        std::string errorAfter;
        int unloads;
    };
    // An error digit other than 0 blocks the status that comes with it: "13" leaves 1 standing and
    // shows Timeout, and "21" keeps the game loaded. REJECT is the exception and shows no error
    // for "40". Leaving unloads the game only once the reply says 8; with 7 the service still
    // holds it.
    const std::vector<Case> cases = {
        {"PLAY in 1", 1, 0, "joinQueue", "02", true, 2, "", 0},
        {"PLAY with a time-out", 1, 0, "joinQueue", "13", true, 1, "Timeout", 0},
        {"CANCEL in 1 sends nothing", 1, 1, "cancelQueue", "01", false, 1, "", 0},
        {"ACCEPT in 2 sends nothing", 2, 2, "acceptGame", "04", false, 2, "", 0},
        {"ACCEPT without an answer", 3, 2, "acceptGame", "", true, 3, "Unknown", 0},
        {"REJECT ignores its error", 3, 3, "rejectGame", "40", true, 3, "", 0},
        {"a one-character reply", 3, 3, "rejectGame", "0", true, 3, "", 0},
        {"LEAVE in a game", 7, 4, "leaveGame", "08", true, 8, "", 1},
        {"LEAVE while offline", 7, 4, "leaveGame", "21", true, 7, "Offline", 0},
        {"LEAVE the service still holds", 7, 4, "leaveGame", "07", true, 7, "", 0},
    };
    // A status request held in flight keeps every later one away, so only the commands move the status.
    // Every one recorded from here on is held; the one in flight, if any, may have been let in.
    service->setStalled("getStatus", true);
    const std::size_t statusBefore = countRequests("getStatus");
    ASSERT_TRUE(pumpUntil([&] { return countRequests("getStatus") > statusBefore; }, 5s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.setWebStatus(c.status);
        service->answerWith(c.word, statusPage(c.reply));
        // All rows share one flow and one view, so requests and unloads are compared as
        // differences from these starting counts.
        const int unloadsBefore = view.unloadRequests;
        const std::size_t before = countRequests(c.word);
        flow->webAction(c.action);
        if (c.sent) {
            ASSERT_TRUE(pumpUntil([&] { return countRequests(c.word) == before + 1; }, 3s));
            // The reply is read on another thread: a loaded machine may take its time.
            pumpUntil([&] { return board.getWebStatus() == c.statusAfter && board.getWebErrorText() == c.errorAfter &&
                                   view.unloadRequests - unloadsBefore == c.unloads; },
                      3s);
        }
        // For the rows that send nothing, this is the time in which a wrong request would appear;
        // for the others, it would reveal a second one.
        pumpFor(300ms);
        EXPECT_EQ(countRequests(c.word), before + (c.sent ? 1 : 0));
        EXPECT_EQ(board.getWebStatus(), c.statusAfter);
        EXPECT_EQ(board.getWebErrorText(), c.errorAfter);
        EXPECT_EQ(view.unloadRequests - unloadsBefore, c.unloads);
        service->clearAnswer(c.word);
    }
    service->setStalled("getStatus", false);
}

TEST_F(WebFlowTest, ShutdownEndsEveryStalledRequestWellBeforeTheConnectTimeout) {
    signInAlice();
    service->setStalled(true);
    const std::size_t before = service->requests().size();
    flow->webAction(0);
    flow->addFriend("bob");
    flow->duoCallback("bob");
    flow->customCallback("bob");
    flow->answerGroup("CUSTOM", "bob", GroupBook::kBlue);
    flow->acceptFriendCallback("bob");
    flow->reloadInventory();
    view.currentCard = SkillRecord::make(1, 2, 3, 1);
    flow->equipCallback(0);
    // Waits for as many new requests as there are calls above, so that the shutdown meets requests
    // already in flight.
    ASSERT_TRUE(service->waitForRequests(before + 8, 5000ms));
    const auto start = std::chrono::steady_clock::now();
    flow.reset();
    // The limit holds only if destroying the flow breaks off the stalled requests instead of
    // waiting for them to time out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    // What was posted for a flow that is gone does nothing.
    mailbox.drain();
    EXPECT_EQ(view.unloadRequests, 0);
    service->setStalled(false);
}

TEST_F(WebFlowTest, OneSignInAtATimeAndTheErrorsOfTheForm) {
    startFlow();
    flow->submitLogin("alice", "");
    // Checked without pumping: the empty password has to be refused within the call itself.
    EXPECT_EQ(flow->getLoginError(), "MISSING CREDENTIALS");
    flow->submitLogin("alice", "wrong");
    ASSERT_TRUE(pumpUntil([this] { return flow->getLoginError() == "INVALID CREDENTIALS"; }, 5s));
    service->setStalled("/", true);
    flow->submitLogin("alice", kAlicePassword);
    ASSERT_TRUE(service->waitForRequests(service->requests().size() + 1, 3000ms));
    flow->submitLogin("alice", kAlicePassword);
    pumpFor(300ms);
    std::size_t signIns = 0;
    for (const RecordedRequest& request : service->requests()) {
        signIns += request.method == "GET" && request.target == "/" ? 1 : 0;
    }
    // Two sign-ins reached the service: the wrong password and the stalled one. The empty password
    // sent nothing, and the repeated submit was ignored while the first was still running.
    EXPECT_EQ(signIns, 2u);
    service->setStalled("/", false);
    ASSERT_TRUE(pumpUntil([this] { return flow->isLoggedIn(); }, 5s));
    EXPECT_EQ(view.screen, 1);
}

}  // namespace
