/*
 * Checks a Game's connection over real UDP sockets on the loopback, against a scripted server that
 * records what it receives. The game's loop receives datagrams and posts them to a mailbox; the
 * test plays the main thread, and view calls appear only when it drains that mailbox. Most checks
 * therefore wait on a condition with a deadline, while fixed sleeps give unwanted traffic time to
 * show up. Tests that expect printed messages capture standard output around the step that causes
 * them. The derived fixtures differ only in the script they give the server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "game_server_peer.h"
#include "game_support.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Records = GameServerPeer::Records;
using Port = GameServerPeer::Recorded::Port;

constexpr std::uint32_t kLoopback = 0x0100007f;
// In network byte order as a little-endian machine reads it: the bytes in memory are 7f 00 00 02.
constexpr std::uint32_t kOtherLoopback = 0x0200007f;  // 127.0.0.2
constexpr const char* kKey = GameFixture::kKey;

// Puts the shared key and clock reply before `steps`, so that each script accepts what the
// fixture's Game sends. A script that does not parse throws, which fails the test before the
// server starts.
GameServerScenario scenario(const std::string& steps = "") {
    std::string error;
    std::optional<GameServerScenario> parsed = GameServerScenario::parse(
        "key " + std::string(kKey) + "\nclock-reply " + GameFixture::kClockReply + "\n" + steps, error);
    if (!parsed) {
        throw std::runtime_error(error);
    }
    return *parsed;
}

// A keep-alive is told apart from the key by its length: both arrive on the key port, but the
// keep-alive is an empty datagram.
std::size_t keepAlives(const Records& records) {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](const auto& record) {
        return record.port == Port::key && record.bytes.empty();
    }));
}

// A Game against the stand-in server, with the main thread's side played by the test.
class ConnectionLoopback : public ::testing::Test {
  protected:
    explicit ConnectionLoopback(const std::string& steps = "") : server(scenario(steps)) {}

    // The server starts first because makeGame() needs the message port it was given.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        makeGame("localhost");
    }

    // The old game is destroyed before the new one is built, so two games never share the view and
    // the mailbox.
    void makeGame(const std::string& host) {
        game.reset();
        Settings settings = GameFixture::makeSettings(server.messagePort());
        settings.gameHost = host;
        game = std::make_unique<Game>(view, *map, settings, mailbox);
    }

    // Runs the main thread's mailbox until the view has made `count` calls.
    bool drainUntilCalls(std::size_t count, std::chrono::milliseconds timeout = 2000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (view.calls.size() < count && std::chrono::steady_clock::now() < deadline) {
            mailbox.drain();
            std::this_thread::sleep_for(2ms);
        }
        // One drain can bring several calls, so there may be more than `count`; tests that need an
        // exact list compare it afterwards.
        return view.calls.size() >= count;
    }

    // Does not drain the mailbox, so the loop has to end without help from the main thread.
    bool waitUntilDisconnected(std::chrono::milliseconds timeout = 2000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (game->isConnected() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        return !game->isConnected();
    }

    // Waiting for the key matters to what follows: its arrival tells the server where to send, so
    // server.send() and server.downlink() are used after it.
    void connect() {
        game->login("alice", kKey);
        game->startConnection();
        ASSERT_TRUE(server.waitForKeys(1, 2000ms));
    }

    // Members are destroyed in reverse order, so the game goes first, while the view, map and
    // mailbox it was built on still exist. Keep `game` last.
    GameServerPeer server;
    RecordingGameView view;
    std::unique_ptr<bridge> map = makeFixtureMap();
    MainThreadMailbox mailbox;
    std::unique_ptr<Game> game;
};

TEST_F(ConnectionLoopback, TheKeyGoesOutOnceSetAndDatagramsReachTheMainThread) {
    game->startConnection();
    EXPECT_TRUE(game->isConnected());
    // Connected but without a key, the loop must stay silent; the pause gives a key sent too early
    // time to arrive.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.records().empty());

    game->login("alice", kKey);
    ASSERT_TRUE(server.waitForKeys(1, 2000ms));
    EXPECT_EQ(server.records().front().bytes, kKey);

    // One byte is not processed; the text ends at a zero byte.
    ASSERT_TRUE(server.send("l"));
    // The length is given because the string would otherwise end at the zero byte: 3 + 1 + 3 = 7
    // bytes. Only "e1*" before the zero may act, so no "targets enemy" appears below.
    ASSERT_TRUE(server.send(std::string("e1*\0e0*", 7)));
    ASSERT_TRUE(server.send("y65000*"));
    ASSERT_TRUE(drainUntilCalls(2));
    EXPECT_THAT(view.calls, ElementsAre("targets own", "time 65000"));
    EXPECT_TRUE(server.waitFor(
        [](const Records& records) { return !records.empty() && records.back().port == Port::message; },
        2000ms));
    // The time message is answered on the message port. The reply crosses the network on its own,
    // so it is waited for before the payloads are compared.
    EXPECT_THAT(server.payloads('y'), ElementsAre("ACK8ACK8*"));
}

TEST_F(ConnectionLoopback, PingsAreEchoedIntoTheRoundTripRing) {
    // Samples far above any loopback round trip, so that the echo's sample stands out.
    for (int sample = 0; sample < 3; ++sample) {
        map->latency().addRoundTrip(5000);
    }
    connect();
    // Two updates, but exactly one ping: the last check counts a single 'f' message. The wait for
    // two records below covers the key and that ping.
    game->update(1000);
    game->update(16);
    ASSERT_TRUE(server.waitFor([](const Records& records) { return records.size() >= 2; }, 2000ms));
    // The echo makes no view call; wait for the ring instead.
    const auto deadline = std::chrono::steady_clock::now() + 2000ms;
    while (map->latency().samples()[0] == 5000 && std::chrono::steady_clock::now() < deadline) {
        mailbox.drain();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(map->latency().samples()[0], 0);
    // The bound equals the wait above and lies well under 5000, so a prefilled sample cannot pass
    // for the echo.
    EXPECT_LT(map->latency().samples()[0], 2000);
    EXPECT_EQ(server.payloads('f').size(), 1u);
}

TEST_F(ConnectionLoopback, DatagramsFromAnotherAddressAreDropped) {
    connect();
    UdpSocket intruder;
    ASSERT_FALSE(intruder.open().failed());
    // Port 0 lets the system choose; only the address has to differ from the server's.
    ASSERT_FALSE(intruder.bind({kOtherLoopback, 0}).failed());
    ::testing::internal::CaptureStdout();
    // "l*" makes a view call when it is accepted, as ConnectionKeepAlive relies on, so a datagram
    // let through would show in the list below.
    ASSERT_FALSE(intruder.sendTo("l*", *server.downlink()).failed());
    // Lets the loop meet the foreign datagram before the server's own one, which then also proves
    // that the loop carried on.
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(server.send("e1*"));
    ASSERT_TRUE(drainUntilCalls(1));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(view.calls, ElementsAre("targets own"));
    EXPECT_THAT(output, HasSubstr("Sender <127.0.0.2> not allowed\n."));
}

TEST_F(ConnectionLoopback, StoppingEndsALoopThatWaitsForADatagram) {
    connect();
    ::testing::internal::CaptureStdout();
    game->stopConnection();
    EXPECT_FALSE(game->isConnected());
    const auto before = std::chrono::steady_clock::now();
    game.reset();
    // Destroying the game must interrupt the receive: one second is well short of the three that
    // pass before a keep-alive.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    // The brackets hold the last datagram received, and here there was none.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("what? done already? <>"));
}

TEST_F(ConnectionLoopback, ARestartReplacesTheLoopAndItsPort) {
    connect();
    // Copied before the restart, because the second key makes the server take the new port as its
    // downlink.
    const UdpSocket::Endpoint first = *server.downlink();
    game->startConnection();
    ASSERT_TRUE(server.waitForKeys(2, 2000ms));
    const UdpSocket::Endpoint second = *server.downlink();
    EXPECT_NE(first.port, second.port);

    // The old port is closed: only the new loop hands datagrams on.
    UdpSocket oldServer;
    ASSERT_FALSE(oldServer.open().failed());
    // The result is not checked: nobody listens on that port any more, and whether the send
    // reports this is not the point.
    oldServer.sendTo("e0*", first);
    ASSERT_TRUE(server.send("e1*"));
    ASSERT_TRUE(drainUntilCalls(1));
    // The wait above ends at the first call, so one more pause and drain give a stray "e0*" the
    // chance to appear as "targets enemy".
    std::this_thread::sleep_for(50ms);
    mailbox.drain();
    EXPECT_THAT(view.calls, ElementsAre("targets own"));
    EXPECT_TRUE(game->isConnected());
}

TEST_F(ConnectionLoopback, DatagramsOfAStoppedLoopStillWaitingAreNotDispatched) {
    connect();
    ASSERT_TRUE(server.send("e1*"));
    ASSERT_TRUE(server.send("e0*"));
    // Received and posted, not yet dispatched.
    std::this_thread::sleep_for(100ms);
    game->stopConnection();
    // The two datagrams are already in the mailbox here, so stopping must also disarm what was
    // posted before it.
    mailbox.drain();
    EXPECT_TRUE(view.calls.empty());

    // The next loop's datagrams go through again.
    game->startConnection();
    ASSERT_TRUE(server.waitForKeys(2, 2000ms));
    ASSERT_TRUE(server.send("e0*"));
    ASSERT_TRUE(drainUntilCalls(1));
    EXPECT_THAT(view.calls, ElementsAre("targets enemy"));
}

TEST_F(ConnectionLoopback, TinyDatagramsCountWhatTheirQueueEntriesCost) {
    connect();
    const std::string tiny = "e1*";
    // Each three-byte datagram is charged its size plus a fixed overhead. Charged by size alone,
    // far more of them would fit and the limit would not bound the memory used.
    const std::size_t held = Game::kMaxQueuedBytes / (tiny.size() + Game::kQueuedEntryOverhead);
    ::testing::internal::CaptureStdout();
    for (std::size_t datagram = 0; datagram < 2 * held; ++datagram) {
        ASSERT_TRUE(server.send(tiny));
        if (datagram % 64 == 0) {
            // Short pauses let the receive loop keep up. Datagrams lost in the system's buffer
            // would never reach the queue and could keep it from filling.
            std::this_thread::sleep_for(100us);
        }
    }
    std::this_thread::sleep_for(200ms);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("datagram dropped: the main thread is behind"));
    mailbox.drain();
    // Each "e1*" taken makes one view call, so the calls count the entries held. It is an upper
    // bound because the system may lose some.
    EXPECT_LE(view.calls.size(), held);
}

TEST_F(ConnectionLoopback, DatagramsBeyondWhatTheMainThreadHoldsAreDropped) {
    connect();
    // "e1*", then an empty message that ends the list before the filler.
    const std::string large = "e1**" + std::string(60000, 'z');
    // Twice what the queue holds, so that datagrams the system drops under load cannot keep it short.
    const std::size_t sent = 2 * (Game::kMaxQueuedBytes / large.size());
    ::testing::internal::CaptureStdout();
    for (std::size_t datagram = 0; datagram < sent; ++datagram) {
        // Each datagram is 4 + 60000 = 60004 bytes, which still fits in one UDP datagram, and it
        // makes a single view call.
        ASSERT_TRUE(server.send(large));
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(100ms);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("datagram dropped: the main thread is behind"));
    mailbox.drain();
    // Dividing by the size alone leaves out the overhead of an entry, which can only lower the
    // number held, so the bound stays valid.
    EXPECT_LE(view.calls.size(), Game::kMaxQueuedBytes / large.size());

    // Once drained, datagrams are taken again.
    view.calls.clear();
    ASSERT_TRUE(server.send("e0*"));
    ASSERT_TRUE(drainUntilCalls(1));
    EXPECT_THAT(view.calls, ElementsAre("targets enemy"));
}

TEST_F(ConnectionLoopback, AServerThatHasGoneEndsTheLoop) {
    connect();
    server.shutDown();
    ::testing::internal::CaptureStdout();
    // Messages to the closed port bring the system's report, which the next send sees.
    for (int attempt = 0; attempt < 20 && game->isConnected(); ++attempt) {
        // One send is not enough: the first only provokes the refusal, and a later one returns it.
        // Hence the loop, which ends as soon as the connection drops.
        game->sendChat("SGk=", true);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(game->isConnected());
    // The code's number differs between systems, so it is taken from ECONNREFUSED and not written
    // out.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("Error: sendto failed with error code " + std::to_string(ECONNREFUSED) + "\n"));
}

TEST_F(ConnectionLoopback, TheLastDatagramIsPrintedWithItsControlCharactersEscaped) {
    connect();
    ASSERT_TRUE(server.send("e0*\x1b[2J\n"));
    // Makes sure the datagram has been received before the server goes, since it is the text the
    // loop prints at its end.
    ASSERT_TRUE(drainUntilCalls(1));
    server.shutDown();
    ::testing::internal::CaptureStdout();
    for (int attempt = 0; attempt < 20 && game->isConnected(); ++attempt) {
        game->sendChat("SGk=", true);
        std::this_thread::sleep_for(10ms);
    }
    // The game is destroyed inside the capture, so that the loop's closing line is in the output
    // when it is read.
    game.reset();
    // The escape byte and the newline appear as the visible texts \x1b and \n, while "[2J" stays
    // as it is. Only the last newline is a real one.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("what? done already? <e0*\\x1b[2J\\n>\n"));
}

TEST_F(ConnectionLoopback, AKeyToAServerThatIsNotThereEndsTheLoop) {
    server.shutDown();
    ::testing::internal::CaptureStdout();
    game->login("alice", kKey);
    // The key is the only datagram sent, so its refusal comes back through the receive call, and
    // the message names recvfrom and not sendto.
    game->startConnection();
    EXPECT_TRUE(waitUntilDisconnected());
    game.reset();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("ERROR: recvfrom, fehler code: " + std::to_string(ECONNREFUSED) + "\n"));
    EXPECT_THAT(output, HasSubstr("what? done already? <>\n"));
}

TEST_F(ConnectionLoopback, ASilentServerGetsItsKeepAliveAndTheLinkStaysUp) {
    // Taken before the key goes out: the server may record the key's arrival late.
    const auto beforeKey = std::chrono::steady_clock::now();
    connect();
    // The server sends nothing at all here, so the keep-alive has to come from the loop's own
    // timing and not from an arriving datagram.
    ASSERT_TRUE(server.waitFor([](const Records& records) { return keepAlives(records) >= 1; }, 4000ms));
    const Records records = server.records();
    const auto keepAlive = std::find_if(records.begin(), records.end(), [](const auto& record) {
        return record.port == Port::key && record.bytes.empty();
    });
    EXPECT_GT(keepAlive->at - beforeKey, 3s);
    // One second of slack for a busy machine. Together with the check above, the keep-alive must
    // fall between 3 and 4 seconds.
    EXPECT_LT(keepAlive->at - beforeKey, 4s);
    EXPECT_TRUE(game->isConnected());
}

TEST_F(ConnectionLoopback, AServerGoneAfterTheKeyEndsTheLoopWithNothingElseSent) {
    connect();
    server.shutDown();
    ::testing::internal::CaptureStdout();
    const auto started = std::chrono::steady_clock::now();
    // Neither a ping nor any other message: only the keep-alive can find the port closed.
    EXPECT_TRUE(waitUntilDisconnected(5000ms));
    // The wait allows 5 seconds but the test only 4, so a loop that ends late is told apart from
    // one that never ends.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    game.reset();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("fehler code: " + std::to_string(ECONNREFUSED) + "\n"));
    EXPECT_THAT(output, HasSubstr("what? done already? <>\n"));
}

TEST_F(ConnectionLoopback, AnUnresolvedHostSendsNothingAndNeverConnects) {
    ::testing::internal::CaptureStdout();
    // Built inside the capture, so that a message about the host is caught whether it comes from
    // the constructor or from the start.
    makeGame("nowhere.invalid");
    EXPECT_FALSE(game->isConnected());
    game->login("alice", kKey);
    game->startConnection();
    EXPECT_TRUE(waitUntilDisconnected());
    // Without an address the socket is never connected, so this send fails with ENOTCONN and not
    // with a refusal.
    game->sendChat("SGk=", true);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("could not resolve game server host <nowhere.invalid>"));
    EXPECT_THAT(output, HasSubstr("Error: sendto failed with error code " + std::to_string(ENOTCONN) + "\n"));
    // Time for a datagram sent by mistake to reach the server before its records are checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(server.records().empty());
}

// The script sends a clock message every 500 ms and "e1*" for each clock reply that matches, so a
// "targets own" proves that the game's reply was accepted.
class ConnectionClockScenario : public ConnectionLoopback {
  protected:
    // Far enough apart that each answer comes before the next clock message.
    ConnectionClockScenario() : ConnectionLoopback("every 500 send y1000*\non-clock-reply send e1*\n") {}
};

TEST_F(ConnectionClockScenario, TheServerAnswersTheClockReplyItExpects) {
    connect();
    // Two rounds of clock message and answer make four calls, which takes about a second of script
    // time.
    ASSERT_TRUE(drainUntilCalls(4, 5000ms));
    // Only the first four are compared, as the script repeats and a further clock message may
    // already have been drained.
    EXPECT_THAT(std::vector<std::string>(view.calls.begin(), view.calls.begin() + 4),
                ElementsAre("time 1000", "targets own", "time 1000", "targets own"));
}

// Two datagrams come before the three-second mark and two after it. A timer that restarted at each
// arrival would, after the one at 2500, not fire before 5500, and the test would fail.
class ConnectionKeepAlive : public ConnectionLoopback {
  protected:
    ConnectionKeepAlive()
        : ConnectionLoopback("at 100 send l*\nat 2500 send l*\nat 3300 send l*\nat 3400 send l*\n") {}
};

TEST_F(ConnectionKeepAlive, GoesOutOnceMoreThanThreeSecondsAfterTheKeyWhileDatagramsArrive) {
    // Taken before the key goes out: the server may record the key's arrival late.
    const auto beforeKey = std::chrono::steady_clock::now();
    connect();
    ASSERT_TRUE(drainUntilCalls(2, 4000ms));
    // The second call belongs to the datagram at 2500, so three seconds have not passed yet.
    EXPECT_EQ(keepAlives(server.records()), 0u);
    ASSERT_TRUE(drainUntilCalls(4, 2000ms));
    ASSERT_TRUE(server.waitFor([](const Records& records) { return keepAlives(records) >= 1; }, 1000ms));
    // Gives a second keep-alive time to arrive, which would show that each late datagram sends
    // one.
    std::this_thread::sleep_for(50ms);
    const Records records = server.records();
    EXPECT_EQ(keepAlives(records), 1u);
    const auto keepAlive = std::find_if(records.begin(), records.end(), [](const auto& record) {
        return record.port == Port::key && record.bytes.empty();
    });
    EXPECT_GT(keepAlive->at - beforeKey, 3s);
}

}  // namespace

// One step sends a character and a tower in a single datagram. alice's entry holds .15_0_25, which
// the test reads back as x 1.5 and z 2.5.
class ConnectionChatScenario : public ConnectionLoopback {
  protected:
    ConnectionChatScenario()
        : ConnectionLoopback(
              "player alice 1\necho-chat on\n"
              "at 50 send xalice_1_1_.15_0_25_90_-1_0_0_0_false_x_x_animeKnight_1_100/100/_*"
              "xtower0_2_3_.10_0_10_false_none_1_0/0/500/400/_*\n") {}
};

TEST_F(ConnectionChatScenario, ChatComesBackAsOneEntryWithTheCharactersStillNamed) {
    connect();
    const auto deadline = std::chrono::steady_clock::now() + 2000ms;
    // Waits for the entity itself, because creating it makes no view call: the exact list below
    // holds the two chat lines alone.
    while (game->findEntity("alice") == nullptr && std::chrono::steady_clock::now() < deadline) {
        mailbox.drain();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_NE(game->findEntity("alice"), nullptr);

    game->sendChat("aGVsbG8=", false);
    game->sendChat("OldQ", true);
    ASSERT_TRUE(drainUntilCalls(2));
    // The flag comes back inverted: false gives the 1 after the first text, true the 0 after the
    // second. The leading number and the last one both rise by one with each line.
    EXPECT_THAT(view.calls, ElementsAre("chat 1 1 alice aGVsbG8= 1 1001", "chat 2 1 alice OldQ 0 1002"));
    // An answer that named no character would have parked alice.
    const Vec3f position = game->findEntity("alice")->getPosition();
    EXPECT_FLOAT_EQ(position.x, 1.5f);
    EXPECT_FLOAT_EQ(position.z, 2.5f);
}
