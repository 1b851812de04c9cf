// What the stand-in web service offers tests beyond its lobby: canned and
// held answers, acting as another user, chosen keys, a game ended from
// outside, and going down and coming back.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "service_page.h"
#include "web_service_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using WebServicePeerTest = WebServiceTest;

// The queue of one-shot answers is used up in order, 07 and then 0, although the standing answer
// 19 was set first. The standing answer then repeats.
TEST_F(WebServicePeerTest, OneShotAnswersComeFirstAndClearingGivesTheWordBackToTheLobby) {
    const std::string cookie = signIn("alice");
    const Web client = web();
    peer->answerWith("getStatus", ServicePage::reply("19"));
    peer->answerOnceWith("getStatus", ServicePage::reply("07"));
    peer->answerOnceWith("getStatus", ServicePage::reply("0"));
    EXPECT_EQ(client.getStatus(cookie), "07");
    EXPECT_EQ(client.getStatus(cookie), "0");
    EXPECT_EQ(client.getStatus(cookie), "19");
    EXPECT_EQ(client.getStatus(cookie), "19");
    peer->answerOnceWith("getStatus", ServicePage::reply("02"));
    // Clearing drops the standing answer and also the one-shot 02 that was still waiting, so the
    // lobby's own 01 comes back.
    peer->clearAnswer("getStatus");
    EXPECT_EQ(client.getStatus(cookie), "01");
}

TEST_F(WebServicePeerTest, AStalledWordIsHeldWhileOtherWordsAreAnswered) {
    const std::string cookie = signIn("alice");
    peer->setStalled("getStatus", true);
    const Web client = web();
    // The task uses `client` and `cookie` by reference; both are declared earlier, so they outlive
    // the future, whose destructor waits for the task.
    auto held = std::async(std::launch::async, [&] { return client.getStatus(cookie); });
    EXPECT_EQ(client.getData(cookie), "anime01,anime02,anime03");
    EXPECT_EQ(held.wait_for(200ms), std::future_status::timeout);
    // Releasing the word lets the held request finish with the lobby's answer; the client does not
    // have to ask again.
    peer->setStalled("getStatus", false);
    ASSERT_EQ(held.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(held.get(), "01");

    // "/" holds the sign-in.
    peer->setStalled("/", true);
    auto signingIn = std::async(std::launch::async, [&] { return client.login("bob", kBobPassword); });
    EXPECT_EQ(signingIn.wait_for(200ms), std::future_status::timeout);
    peer->setStalled("/", false);
    ASSERT_EQ(signingIn.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(signingIn.get().empty());
}

TEST_F(WebServicePeerTest, ActingAsAnotherUserChangesWhatTheClientSees) {
    const std::string alice = signIn("alice");
    // Returns the page directly and leaves no entry among the recorded requests, so the count at
    // the end covers the client's own traffic alone.
    EXPECT_EQ(peer->actAs("bob", "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}}),
              ServicePage::reply("0"));
    std::string friends, requests, party, custom, messages;
    web().getDataPeriodic(alice, friends, requests, party, custom, messages);
    EXPECT_EQ(requests, "bob*");
    EXPECT_EQ(peer->actAs("nobody", "getStatus"), ServicePage::reply("2"));
    // A sign-in takes three requests, GET and POST of "/" and then loggedIn, and the poll is the
    // fourth.
    EXPECT_EQ(peer->requests().size(), 4u);  // the sign-in and the poll only
}

TEST_F(WebServicePeerTest, TheKeyAPlayerIsGivenCanBeChosen) {
    peer->withLobby([](WebServiceLobby& lobby) {
        // With two players per match, alice and bob end up in the same game, which lets the test
        // compare the keys each of them is given.
        lobby.matchmaking().setPlayersPerMatch(2);
        lobby.matchmaking().setConnectionKey("alice", "ALICEKEY12345678");
    });
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    const Web client = web();
    for (const std::string* cookie : {&alice, &bob}) {
        client.joinQueue(*cookie);
    }
    for (const std::string* cookie : {&alice, &bob}) {
        client.getStatus(*cookie);
        client.acceptGame(*cookie);
    }
    // A successful join answers 07 with the key directly behind it. Only alice's key was set, so
    // bob's must have the standard length and differ from hers.
    EXPECT_EQ(client.joinGame(alice, "anime01", "///"), "07ALICEKEY12345678");
    const std::string bobs = client.joinGame(bob, "anime01", "///");
    EXPECT_EQ(bobs.size(), 2 + WebServiceMatchmaking::kConnectionKeyLength);
    EXPECT_NE(bobs, "07ALICEKEY12345678");
}

TEST_F(WebServicePeerTest, EndingAGameSendsEveryMemberOnline) {
    peer->withLobby([](WebServiceLobby& lobby) { lobby.matchmaking().setPlayersPerMatch(2); });
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    const Web client = web();
    // Ending a game reports false while the named player is in none.
    EXPECT_FALSE(
        peer->withLobby([](WebServiceLobby& lobby) { return lobby.matchmaking().endGame("alice"); }));
    client.joinQueue(alice);
    client.joinQueue(bob);
    client.getStatus(alice);
    client.acceptGame(alice);
    client.acceptGame(bob);
    // Bob sees 06 only after both have accepted.
    EXPECT_EQ(client.getStatus(bob), "06");
    client.joinGame(alice, "anime01", "///");
    // Naming bob ends the game for alice too, although she has joined it and he has not. Both are
    // back at 01, and bob can queue again at once.
    EXPECT_TRUE(peer->withLobby([](WebServiceLobby& lobby) { return lobby.matchmaking().endGame("bob"); }));
    EXPECT_EQ(client.getStatus(alice), "01");
    EXPECT_EQ(client.getStatus(bob), "01");
    EXPECT_EQ(client.joinQueue(bob), "02");
}

TEST_F(WebServicePeerTest, GoingDownRefusesConnectionsAndComingBackKeepsTheLobby) {
    const std::string cookie = signIn("alice");
    // The same client is used across the outage, which works because the service comes back on the
    // same port.
    const Web client = web();
    EXPECT_EQ(client.joinQueue(cookie), "02");
    const int port = peer->port();

    peer->stop();
    const auto started = Clock::now();
    EXPECT_EQ(client.getStatus(cookie), "");
    // A refused connection fails at once and does not use up the connect time-out.
    EXPECT_LT(Clock::now() - started, 1s);

    ASSERT_TRUE(peer->restart());
    EXPECT_EQ(peer->port(), port);
    // The place in the queue survived the restart: alice, matched alone, now gets 03.
    EXPECT_EQ(client.getStatus(cookie), "03");
    // Three requests for the sign-in, one for joinQueue and one for the last getStatus. The call
    // made during the outage reached nobody, and the earlier records outlive the restart.
    EXPECT_EQ(peer->requests().size(), 5u);
}

}  // namespace
