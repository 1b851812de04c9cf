// The web client against services that stall or misbehave: the cancellation,
// the deadline, the page limit and a periodic poll that fails.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scripted_tls_service.h"
#include "service_page.h"
#include "stalled_listener.h"
#include "web.h"
#include "web_connection.h"
#include "web_service_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Piece = ScriptedTlsService::Piece;

// No sign-in stands behind this cookie. It serves where the answer is scripted or the call is
// meant to fail; tests that need the lobby's own answer sign in first.
const std::string kCookie = "sid=0123abcd";

// Each line in `extraHeaders` must bring its own CRLF, because the last CRLF added here is the
// blank line that ends the head. The length is only announced, so a script can send the body
// separately and slowly.
std::string responseHead(const std::string& extraHeaders, size_t contentLength) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(contentLength) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
}

// A whole response with the reply page and `headerBytes` of extra header lines before it.
std::vector<Piece> pageAfterHeaders(size_t headerBytes, const std::string& reply) {
    // One filler line is 10 + 8000 + 2 = 8012 bytes. The first 17 bytes of the head are the status
    // line with its CRLF, so cutting there puts the filler between it and the real headers. The
    // repeat count rounds down: 64 MiB gives 8376 lines.
    const std::string line = "X-Filler: " + std::string(8000, 'h') + "\r\n";
    const std::string page = ServicePage::reply(reply);
    return {{responseHead("", page.size()).substr(0, 17), 0ms, 1},
            {line, 0ms, static_cast<int>(headerBytes / line.size())},
            {responseHead("", page.size()).substr(17) + page, 0ms, 1}};
}

class WebLimits : public WebServiceTest {
  protected:
    // The client's endpoint, pointed at a scripted service with the stand-in's identity.
    std::unique_ptr<ScriptedTlsService> scripted(std::vector<Piece> script, WebEndpoint& at) {
        // The caller must hold the returned service for as long as it calls it. `at` is
        // overwritten as a whole, so time-outs have to be set after this call.
        auto service =
            std::make_unique<ScriptedTlsService>(certificates().localhost().certificatePath,
                                                 certificates().localhost().keyPath, std::move(script));
        // A fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(service->start());
        at = endpoint();
        at.port = service->port();
        return service;
    }
};

// Each stall holds a call in one phase; a raised cancellation ends it at once, although every
// time-out is still far off.
TEST_F(WebLimits, ACancellationEndsACallInFlightInEveryPhase) {
    struct Stall {
        const char* phase;
        std::function<std::shared_ptr<void>(WebEndpoint&)> arrange;
    };
    // Each `arrange` returns an owner that keeps its stalling service alive for the round. It is
    // null where the fixture's own peer does the stalling. The last script needs 1000 x 100 ms for
    // its page, far longer than the test waits.
    const std::vector<Stall> stalls = {
        {"connecting",
         [](WebEndpoint& at) {
             auto listener = std::make_shared<StalledListener>(StalledListener::Phase::connecting);
             at.port = listener->port();
             return listener;
         }},
        {"handshaking",
         [](WebEndpoint& at) {
             auto listener = std::make_shared<StalledListener>(StalledListener::Phase::handshaking);
             at.port = listener->port();
             return listener;
         }},
        {"waiting for the reply",
         [this](WebEndpoint&) {
             peer->setStalled("getStatus", true);
             return std::shared_ptr<void>();
         }},
        {"reading the page",
         [this](WebEndpoint& at) {
             return std::shared_ptr<void>(
                 scripted({{responseHead("", 1000), 0ms, 1}, {"x", 100ms, 1000}}, at));
         }},
    };
    for (const Stall& stall : stalls) {
        SCOPED_TRACE(stall.phase);
        // A new endpoint for each round, because a cancellation stays raised once it has been
        // used.
        WebEndpoint at = endpoint();
        const auto holder = stall.arrange(at);
        ASSERT_NE(at.port, 0);
        // Declared before the future: when an assertion leaves the loop early, the future's
        // destructor waits for the task, which still uses this client and the stalling service.
        const Web client(at);
        const auto started = Clock::now();
        auto call = std::async(std::launch::async, [&client] { return client.getStatus(kCookie); });
        EXPECT_EQ(call.wait_for(300ms), std::future_status::timeout) << "the stall did not hold the call";
        const auto cancelled = Clock::now();
        at.cancellation->cancel();
        ASSERT_EQ(call.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(call.get(), "");
        EXPECT_LT(Clock::now() - cancelled, 500ms);
        // Ending before even the connect time-out shows that the cancellation ended the call and
        // not a time-out.
        EXPECT_LT(Clock::now() - started, at.connectTimeout);
        peer->setStalled("getStatus", false);
    }
}

TEST_F(WebLimits, OneCancellationEndsEveryCallInFlightOnItsEndpoint) {
    peer->setStalled(true);
    WebEndpoint at = endpoint();
    std::vector<std::future<std::string>> calls;
    for (int call = 0; call < 4; ++call) {
        // Each task copies the endpoint and builds its own client, yet the cancel below reaches
        // all four, so copies of an endpoint share one cancellation.
        calls.push_back(std::async(std::launch::async, [at] { return Web(at).getData(kCookie); }));
    }
    // Waits until the service has seen all four requests; otherwise a call could be cancelled
    // before it was in flight.
    ASSERT_TRUE(peer->waitForRequests(4, 5s));
    const auto cancelled = Clock::now();
    at.cancellation->cancel();
    for (auto& call : calls) {
        ASSERT_EQ(call.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(call.get(), "");
    }
    EXPECT_LT(Clock::now() - cancelled, 500ms);
}

TEST_F(WebLimits, AfterTheCancellationEveryCallFailsWithoutConnecting) {
    const std::string cookie = signIn("alice");
    WebEndpoint at = endpoint();
    const Web client(at);
    EXPECT_EQ(client.getStatus(cookie), "01");
    at.cancellation->cancel();
    // Drops the records of the sign-in and the first status call, so that the empty list below
    // proves that the cancelled calls sent nothing.
    peer->clearRequests();
    EXPECT_EQ(client.getStatus(cookie), "");
    EXPECT_EQ(Web(at).getData(cookie), "");
    EXPECT_EQ(client.login("alice", kAlicePassword), "");
    EXPECT_TRUE(peer->requests().empty());
    // An endpoint of its own is not touched by another's cancellation.
    EXPECT_EQ(web().getStatus(cookie), "01");
}

// Services that keep sending within every read time-out: the call ends at its deadline, connect
// plus twice the read time-out, wherever it is.
TEST_F(WebLimits, TheDeadlineHoldsWhileBytesKeepComing) {
    struct Trickle {
        const char* name;
        std::vector<Piece> script;
    };
    // A gap of 900 ms stays below the read time-out of 1000 ms, so no single read runs out. Left
    // alone, the header script would last about 90 s and the page about 900 s.
    const Trickle trickles[] = {
        {"header lines", {{"HTTP/1.1 200 OK\r\n", 0ms, 1}, {"X-Slow: 1\r\n", 900ms, 100}}},
        {"the page", {{responseHead("", 1000), 0ms, 1}, {"x", 900ms, 1000}}},
    };
    for (const Trickle& trickle : trickles) {
        SCOPED_TRACE(trickle.name);
        WebEndpoint at;
        const auto service = scripted(trickle.script, at);
        at.connectTimeout = 100ms;
        at.readTimeout = 1000ms;
        const auto started = Clock::now();
        EXPECT_EQ(Web(at).getStatus(kCookie), "");
        const auto took = Clock::now() - started;
        // The deadline is 100 + 2 x 1000 = 2100 ms. The lower bound rules out an end at the first
        // read time-out, and the upper one allows 300 ms of delay.
        EXPECT_GT(took, 1500ms);
        EXPECT_LT(took, at.connectTimeout + 2 * at.readTimeout + 300ms);
    }
}

TEST_F(WebLimits, HeaderLinesCountAgainstThePageLimit) {
    WebEndpoint at;
    // 64 MiB of header lines: the client hangs up once the limit is passed, long before the end.
    const auto flood = scripted(pageAfterHeaders(64 << 20, "01"), at);
    EXPECT_EQ(Web(at).getStatus(kCookie), "");
    EXPECT_LT(flood->bytesSent(), size_t{24} << 20);

    // Half the limit in headers plus a short page still fits, so header lines are counted but not
    // refused as such.
    const auto modest = scripted(pageAfterHeaders(WebConnection::kMaxPageBytes / 2, "01"), at);
    EXPECT_EQ(Web(at).getStatus(kCookie), "01");
}

TEST_F(WebLimits, PeriodicDataReportsAFailedPollAndLeavesTheSections) {
    const std::string cookie = signIn("alice");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> reply;
        std::string friends;
    };
    // The first page does carry a friend list, but without a reply it must not be applied. In the
    // last case the lobby itself answers: alice has no friends or messages, so the sections are
    // emptied and the reply is an empty string. That differs from nullopt, which reports a failed
    // poll.
    const Case cases[] = {
        {"a page without the reply", [this] { peer->answerOnceWith("getDataPeriodic", "friendlist:bob*;"); },
         std::nullopt, "kept"},
        {"no page",
         [this] {
             peer->answerOnceWith("getDataPeriodic", std::string(WebConnection::kMaxPageBytes + 1, 'x'));
         },
         std::nullopt, "kept"},
        {"an empty reply", [] {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::string friends = "kept", requests = "kept", party = "kept", custom = "kept", messages = "kept";
        EXPECT_EQ(web().getDataPeriodic(cookie, friends, requests, party, custom, messages), c.reply);
        EXPECT_EQ(friends, c.friends);
        EXPECT_EQ(messages, c.friends);
    }
}

}  // namespace
