// The client against the stand-in web service over real TLS on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "service_page.h"
#include "stalled_listener.h"
#include "web.h"
#include "web_connection.h"
#include "web_service_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;
using Arguments = std::multimap<std::string, std::string>;
using Clock = std::chrono::steady_clock;

// A stored cookie with its attributes, as the client keeps it.
const std::string kCookie = "sid=0123abcd; Path=/; HttpOnly; Secure";

// Makes every command callable in the same way and returning a string. `target` is the exact path
// and query expected on the wire, and `returns` says which part of the page the result must come
// from.
struct CommandCase {
    const char* word;
    std::function<std::string(const Web&, const std::string& cookie)> call;
    std::string target;
    enum Returns { kReply, kInventory, kNothing, kBool } returns;
};

// The arguments are fixed so that each target can be written out in full. Some need encoding: the
// slashes in `skills` become %2F and the equals sign in "SGk=" becomes %3D, while -1 passes
// unchanged.
std::vector<CommandCase> everyCommand() {
    return {
        {"acceptGame", [](const Web& w, const std::string& c) { return w.acceptGame(c); },
         "/command.php?acceptGame", CommandCase::kReply},
        {"answerCustom", [](const Web& w, const std::string& c) { return w.answerCustom(c, "bob", 2); },
         "/command.php?answerCustom&targetUsername=bob&action=2", CommandCase::kNothing},
        {"answerParty", [](const Web& w, const std::string& c) { return w.answerParty(c, "bob", 1); },
         "/command.php?answerParty&targetUsername=bob&action=1", CommandCase::kNothing},
        {"cancelQueue", [](const Web& w, const std::string& c) { return w.cancelQueue(c); },
         "/command.php?cancelQueue", CommandCase::kReply},
        {"equipSkill", [](const Web& w, const std::string& c) { return w.equipSkill(c, "02_00_04_01_", 2); },
         "/command.php?equipSkill&skill=02_00_04_01_&slot=2", CommandCase::kNothing},
        {"getData", [](const Web& w, const std::string& c) { return w.getData(c); }, "/command.php?getData",
         CommandCase::kReply},
        {"getDataPeriodic",
         [](const Web& w, const std::string& c) {
             // The five sections are discarded here. A failed poll is turned into "" so that it
             // compares like the other commands' failures.
             std::string a, b, d, e, f;
             return w.getDataPeriodic(c, a, b, d, e, f).value_or("");
         },
         "/command.php?getDataPeriodic", CommandCase::kReply},
        {"getInventory", [](const Web& w, const std::string& c) { return w.getInventory(c); },
         "/command.php?getInventory", CommandCase::kInventory},
        {"getStatus", [](const Web& w, const std::string& c) { return w.getStatus(c); },
         "/command.php?getStatus", CommandCase::kReply},
        {"joinGame",
         [](const Web& w, const std::string& c) { return w.joinGame(c, "anime01", "02_00_04_01_///"); },
         "/command.php?joinGame&skinName=anime01&skills=02_00_04_01_%2F%2F%2F", CommandCase::kReply},
        {"joinQueue", [](const Web& w, const std::string& c) { return w.joinQueue(c); },
         "/command.php?joinQueue", CommandCase::kReply},
        {"leaveGame", [](const Web& w, const std::string& c) { return w.leaveGame(c); },
         "/command.php?leaveGame", CommandCase::kReply},
        {"loggedIn",
         [](const Web& w, const std::string& c) { return std::string(w.loggedIn(c) ? "true" : ""); },
         "/command.php?loggedIn", CommandCase::kBool},
        {"messageFriend",
         [](const Web& w, const std::string& c) { return w.messageFriend(c, "bob", "SGk="); },
         "/command.php?messageFriend&targetUsername=bob&message=SGk%3D", CommandCase::kNothing},
        {"rejectGame", [](const Web& w, const std::string& c) { return w.rejectGame(c); },
         "/command.php?rejectGame", CommandCase::kReply},
        {"requestCustom", [](const Web& w, const std::string& c) { return w.requestCustom(c, "bob"); },
         "/command.php?requestCustom&targetUsername=bob", CommandCase::kReply},
        {"requestFriend", [](const Web& w, const std::string& c) { return w.requestFriend(c, "bob", -1); },
         "/command.php?requestFriend&targetUsername=bob&action=-1", CommandCase::kNothing},
        {"requestParty", [](const Web& w, const std::string& c) { return w.requestParty(c, "bob"); },
         "/command.php?requestParty&targetUsername=bob", CommandCase::kReply},
    };
}

using WebCommands = WebServiceTest;

TEST_F(WebCommands, EachSendsItsRequestWithTheCookieAndReturnsWhatThePartSays) {
    for (const CommandCase& command : everyCommand()) {
        SCOPED_TRACE(command.word);
        const std::string reply = std::string("R-") + command.word;
        const std::string inventory = std::string("D-") + command.word;
        // The page carries both a reply and an inventory with different texts, such as R-getStatus
        // and D-getStatus, so a command that reads the wrong part is caught.
        peer->answerWith(command.word, ServicePage::reply(reply) + "<pre>data:" + inventory + ";</pre>");
        peer->clearRequests();

        ::testing::internal::CaptureStdout();
        const std::string result = command.call(web(), kCookie);
        const std::string printed = ::testing::internal::GetCapturedStdout();

        const auto requests = peer->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, command.target);
        EXPECT_EQ(requests[0].cookie, kCookie);
        switch (command.returns) {
            case CommandCase::kReply:
                EXPECT_EQ(result, reply);
                break;
            case CommandCase::kInventory:
                EXPECT_EQ(result, inventory);
                break;
            case CommandCase::kNothing:
            // The reply is ignored by the commands that return nothing. For loggedIn, a reply such
            // as R-loggedIn does not read as zero, so the result is false, which its wrapper turns
            // into "".
            case CommandCase::kBool:
                EXPECT_EQ(result, "");
                break;
        }
        // Only answerCustom and answerParty print their path, followed by a newline; the other
        // commands must print nothing.
        const bool printsPath = command.target.find("answer") != std::string::npos;
        EXPECT_EQ(printed, printsPath ? command.target + "\n" : "");
    }
}

TEST_F(WebCommands, OddValuesArriveUnchangedAndAddNoArgumentOrHeader) {
    const std::string cookie = signIn("alice");
    // Each value holds something that has a meaning in a query, a form or a header. "bob&action=0"
    // would add a second argument if sent raw, and "%26" would turn into "&" if it were decoded
    // twice. The split literal ends a hex escape before the "e".
    const std::string values[] = {
        "a&b",
        "x=y",
        "1+1",
        "100%",
        "two words",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x98\x83",
        "line\nbreak",
        "bob&action=0",
        "bob\r\nX-Injected: 1",
        "#frag?q",
        "%26",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        web().requestFriend(cookie, value, 0);
        web().messageFriend(cookie, value, value);
        const auto requests = peer->requests();
        ASSERT_GE(requests.size(), 2u);
        // The list grows over the whole loop, so the newest two entries are examined. ElementsAre
        // demands exactly these pairs, which rules out an extra argument, and they are in order of
        // key, not in the order sent.
        EXPECT_THAT(requests[requests.size() - 2].arguments,
                    ElementsAre(Pair("action", "0"), Pair("targetUsername", value)));
        EXPECT_THAT(requests.back().arguments,
                    ElementsAre(Pair("message", value), Pair("targetUsername", value)));
        EXPECT_EQ(requests.back().cookie, cookie);
        EXPECT_EQ(requests.back().headers.count("X-Injected"), 0u);
    }
}

TEST_F(WebCommands, AnOddUserNameAndPasswordSignIn) {
    // The sign-in travels as a form body and not in the path, so its encoding is tested
    // separately, with plus signs, percent signs, a line break and bytes outside ASCII.
    const std::string name = "a&b=c+d%e f \xC3\xBC";
    const std::string password = "p&w=+% \n\"x";
    peer->withLobby([&](WebServiceLobby& lobby) { return lobby.addUser(name, password); });
    const std::string cookie = web().login(name, password);
    EXPECT_FALSE(cookie.empty());
    const auto requests = peer->requests();
    ASSERT_EQ(requests.size(), 3u);
    // These are the decoded values: the plus signs in "Log+me+in" are part of the text and do not
    // stand for spaces.
    EXPECT_THAT(requests[1].arguments,
                ElementsAre(Pair("login", "Log+me+in"), Pair("password", password), Pair("username", name)));
}

TEST_F(WebCommands, ClientsOnSeveralThreadsAtOnceEachGetTheirOwnReply) {
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    constexpr int kThreads = 6;
    constexpr int kRequestsEach = 5;
    // Sized before the threads start. Each thread writes only its own five elements and the vector
    // does not grow, so no lock is needed.
    std::vector<std::string> replies(kThreads * kRequestsEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const Web client = web();
            for (int i = 0; i < kRequestsEach; ++i) {
                replies[t * kRequestsEach + i] = t % 2 == 0 ? client.getStatus(alice) : client.getData(bob);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t i = 0; i < replies.size(); ++i) {
        // The index gives back the thread: element 7 belongs to thread 7 / 5 = 1, which is odd and
        // therefore asked for bob's data.
        EXPECT_EQ(replies[i], (i / kRequestsEach) % 2 == 0 ? "01" : "anime01,anime02,anime03") << i;
    }
    // Two sign-ins of three requests each, then 6 x 5 calls, make 36.
    EXPECT_EQ(peer->requests().size(), 6u + kThreads * kRequestsEach);
}

using WebSignIn = WebServiceTest;

// Signing in takes three requests: the page is fetched, the form is posted, and loggedIn is asked
// with the cookie received. The cookie is returned only after that confirmation.
TEST_F(WebSignIn, GetsThePagePostsTheFormAndKeepsTheConfirmedCookieWhole) {
    const std::string cookie = web().login("alice", kAlicePassword);
    EXPECT_THAT(cookie, ::testing::MatchesRegex("sid=[0-9a-f]+; Path=/; HttpOnly; Secure"));

    const auto requests = peer->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/");
    EXPECT_EQ(requests[0].cookie, std::nullopt);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/");
    EXPECT_EQ(requests[1].contentType, "application/x-www-form-urlencoded");
    // The plus signs of the login value go out as %2B, since a bare plus sign in a form body would
    // be decoded as a space.
    EXPECT_EQ(requests[1].body, "login=Log%2Bme%2Bin&password=alice-password&username=alice");
    EXPECT_EQ(requests[1].cookie, std::nullopt);
    EXPECT_EQ(requests[2].target, "/command.php?loggedIn");
    EXPECT_EQ(requests[2].cookie, cookie);

    // The cookie goes back verbatim, attributes and all, and the service knows the session by it.
    EXPECT_EQ(web().getStatus(cookie), "01");
    EXPECT_EQ(peer->requests().back().cookie, cookie);
}

// A refused sign-in still goes through all three requests, so two attempts leave six. An unknown
// user ends the same way as a wrong password.
TEST_F(WebSignIn, AWrongPasswordAsksWithAnEmptyCookieAndGivesNothing) {
    EXPECT_EQ(web().login("alice", "wrong"), "");
    EXPECT_EQ(web().login("nobody", kAlicePassword), "");
    const auto requests = peer->requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[2].target, "/command.php?loggedIn");
    // An empty header may be dropped on the way; either way no session goes out.
    EXPECT_EQ(requests[2].cookie.value_or(""), "");
}

// The service is made to confirm every session, yet the wrong password brings no cookie. The
// result must stay empty, so the confirmation alone is not enough.
TEST_F(WebSignIn, AConfirmationWithoutACookieIsNoSignIn) {
    peer->answerWith("loggedIn", ServicePage::reply("0"));
    EXPECT_EQ(web().login("alice", "wrong"), "");
}

// The reply is read as a number from its start: leading space, a sign and trailing text are
// allowed, so "0x" counts as zero. Text without a leading number must not pass as zero.
// 18446744073709551616 is 2 to the power of 64, which would wrap to 0 in 64 bits. The last page
// has a zero but no reply marker.
TEST_F(WebSignIn, OnlyAReplyReadingAsZeroConfirmsTheSession) {
    struct Case {
        std::string page;
        bool confirmed;
    };
    const Case cases[] = {
        {ServicePage::reply("0"), true},
        {ServicePage::reply("00"), true},
        {ServicePage::reply("0x"), true},
        {ServicePage::reply(" 0"), true},
        {ServicePage::reply("-0"), true},
        {ServicePage::reply("01"), false},
        {ServicePage::reply("1"), false},
        {ServicePage::reply(""), false},
        {ServicePage::reply("abc"), false},
        {ServicePage::reply("x0"), false},
        {ServicePage::reply("18446744073709551616"), false},
        {"result:0", false},
    };
    for (const Case& c : cases) {
        peer->answerWith("loggedIn", c.page);
        EXPECT_EQ(web().loggedIn(kCookie), c.confirmed) << c.page;
    }
}

TEST_F(WebSignIn, NeitherPasswordNorCookieNorMessageReachStandardOutput) {
    ::testing::internal::CaptureStdout();
    const std::string cookie = web().login("alice", kAlicePassword);
    web().requestFriend(cookie, "bob", 0);
    web().messageFriend(cookie, "bob", "c2VjcmV0IG5vdGU=");
    web().getStatus(cookie);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Checked once the capture has ended, so that a failure message is not swallowed. An empty
    // cookie would also make the search text below empty, and that is found in any output.
    ASSERT_FALSE(cookie.empty());
    EXPECT_THAT(printed, Not(HasSubstr(kAlicePassword)));
    // The part before the first semicolon is the session itself. Searching for the whole cookie
    // would miss output that left out the attributes.
    EXPECT_THAT(printed, Not(HasSubstr(cookie.substr(0, cookie.find(';')))));
    EXPECT_THAT(printed, Not(HasSubstr("c2VjcmV0")));
}

using WebFailures = WebServiceTest;

TEST_F(WebFailures, AServiceThatIsDownGivesEmptyResultsAtOnce) {
    // Taken while the peer is running, so that the port is the one the service is about to leave.
    const WebEndpoint down = endpoint();
    peer->stop();
    const Web client(down);
    const auto start = Clock::now();
    for (const CommandCase& command : everyCommand()) {
        EXPECT_EQ(command.call(client, kCookie), "") << command.word;
    }
    EXPECT_EQ(client.login("alice", kAlicePassword), "");
    // The bound covers all 18 commands and the sign-in together, so a refused connection cannot be
    // costing each of them a time-out.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// The check belongs to the TLS handshake, so a refusal leaves no request on the service, not even
// the first GET of a sign-in. Every round starts a new peer with an empty record.
TEST_F(WebFailures, ACertificateOfAnotherAuthorityOrHostIsRefusedBeforeAnyRequest) {
    // The last names the host only as its common name, which alternative names overrule.
    for (const auto* identity :
         {&certificates().untrusted(), &certificates().otherHost(), &certificates().commonNameOnly()}) {
        restartWith(*identity);
        EXPECT_EQ(web().login("alice", kAlicePassword), "");
        EXPECT_EQ(web().getStatus(kCookie), "");
        EXPECT_FALSE(web().loggedIn(kCookie));
        EXPECT_TRUE(peer->requests().empty());
    }
}

TEST_F(WebFailures, OnlyTheGivenBundleIsTrusted) {
    // The staged bundle of the system's authorities, and a bundle that is not there.
    for (const std::string& bundle :
         {std::string(BRACKWATER_RUN_DIR) + "/res/ca-bundle.crt", std::string("missing.crt")}) {
        // Only the bundle differs from the endpoint that works in the other tests, so the failure
        // comes from the certificate check. A missing bundle must not fall back to some other set
        // of authorities.
        WebEndpoint untrusting = endpoint();
        untrusting.caBundlePath = bundle;
        EXPECT_EQ(Web(untrusting).getStatus(kCookie), "") << bundle;
    }
    EXPECT_TRUE(peer->requests().empty());
}

// CR and LF would end the cookie's header line and begin another. The second value is built with
// an explicit length of 7, because a plain C string would end at the zero byte and lose the "X".
// Both calls fail before a request goes out.
TEST_F(WebFailures, ACookieThatWouldStartAHeaderOfItsOwnIsNotSent) {
    EXPECT_EQ(web().getStatus("sid=1\r\nX-Injected: 1"), "");
    EXPECT_EQ(web().getStatus(std::string("sid=1\0X", 7)), "");
    EXPECT_TRUE(peer->requests().empty());
}

TEST_F(WebFailures, APageBeyondTheSizeLimitIsRefused) {
    // The filler alone fills the limit, so the reply page in front of it pushes the total over.
    // Half the filler leaves room, and the reply is then found as usual. The oversized page is
    // refused even though its reply stands at the very beginning.
    const std::string filler(WebConnection::kMaxPageBytes, 'x');
    peer->answerWith("getStatus", ServicePage::reply("01") + filler);
    EXPECT_EQ(web().getStatus(kCookie), "");
    peer->answerWith("getStatus", ServicePage::reply("01") + filler.substr(0, filler.size() / 2));
    EXPECT_EQ(web().getStatus(kCookie), "01");
}

TEST_F(WebFailures, AServiceThatNeverAnswersTimesOut) {
    WebEndpoint impatient = endpoint();
    impatient.readTimeout = std::chrono::milliseconds(300);
    // Stalls every word and the sign-in page too, so both calls below run into the shortened read
    // time-out.
    peer->setStalled(true);
    auto start = Clock::now();
    EXPECT_EQ(Web(impatient).getStatus(kCookie), "");
    EXPECT_EQ(Web(impatient).login("alice", kAlicePassword), "");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(peer->requests().size(), 2u);  // the sign-in went no further than its first GET

    // Here the connection is made but the TLS handshake gets no answer. The connect time-out is
    // shortened as well, so that neither limit can stretch the wait beyond the bound.
    const StalledListener silent(StalledListener::Phase::handshaking);
    ASSERT_NE(silent.port(), 0);
    impatient.port = silent.port();
    impatient.connectTimeout = std::chrono::milliseconds(300);
    start = Clock::now();
    EXPECT_EQ(Web(impatient).getStatus(kCookie), "");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

// The settings supply only the host and the port. The bundle and both time-outs must come from the
// endpoint's own defaults, and a client built straight from the settings takes the same host.
TEST(WebEndpoint, TakesHostAndPortFromTheSettingsAndKeepsTheSafeDefaults) {
    Settings settings;
    settings.webHost = "lobby.example";
    settings.webPort = 8443;
    const WebEndpoint endpoint = WebEndpoint::fromSettings(settings);
    EXPECT_EQ(endpoint.host, "lobby.example");
    EXPECT_EQ(endpoint.port, 8443);
    EXPECT_EQ(endpoint.caBundlePath, "res/ca-bundle.crt");
    EXPECT_EQ(endpoint.connectTimeout, std::chrono::seconds(5));
    EXPECT_EQ(endpoint.readTimeout, std::chrono::seconds(10));
    EXPECT_EQ(Web(settings).host(), "lobby.example");
}

using WebServiceLobbyFlow = WebServiceTest;

// Follows one player through the codes: 01 outside the queue, 02 queued, 03 match found, 04
// accepted, 06 ready to join, 07 with a key once joined, and 08 on leaving. With the lobby's
// default match size, a single player is enough. Accepting without a match gives 31.
TEST_F(WebServiceLobbyFlow, MatchmakingRunsFromQueueToConnectedGameAndBack) {
    const std::string cookie = signIn("alice");
    const Web client = web();
    EXPECT_EQ(client.getStatus(cookie), "01");
    EXPECT_EQ(client.acceptGame(cookie), "31");
    EXPECT_EQ(client.joinQueue(cookie), "02");
    EXPECT_EQ(client.getStatus(cookie), "03");
    EXPECT_EQ(client.acceptGame(cookie), "04");
    EXPECT_EQ(client.getStatus(cookie), "06");
    // An unknown skin is refused with 46 but costs nothing: the next join, with a known skin,
    // succeeds.
    EXPECT_EQ(client.joinGame(cookie, "unknown", "///"), "46");
    const std::string joined = client.joinGame(cookie, "anime01", "02_00_04_01_///");
    ASSERT_EQ(joined.size(), 2 + WebServiceMatchmaking::kConnectionKeyLength);
    EXPECT_EQ(joined.substr(0, 2), "07");
    // While the game lasts, the status repeats the whole join answer including the key, so a
    // client can get the key again.
    EXPECT_EQ(client.getStatus(cookie), joined);
    EXPECT_EQ(client.leaveGame(cookie), "08");
    EXPECT_EQ(client.getStatus(cookie), "01");
}

// With a match size of two, alice stays at 02 until bob has joined the queue, and then both see
// 03. Bob's reject gives 05 and takes him out to 01, while alice, who had accepted, returns to the
// queue at 02 and has to cancel to leave it.
TEST_F(WebServiceLobbyFlow, AMatchOfTwoWaitsForBothAndARejectRequeuesTheOther) {
    peer->withLobby([](WebServiceLobby& lobby) { lobby.matchmaking().setPlayersPerMatch(2); });
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    const Web client = web();
    EXPECT_EQ(client.joinQueue(alice), "02");
    EXPECT_EQ(client.getStatus(alice), "02");
    EXPECT_EQ(client.joinQueue(bob), "02");
    EXPECT_EQ(client.getStatus(bob), "03");
    EXPECT_EQ(client.getStatus(alice), "03");
    EXPECT_EQ(client.acceptGame(alice), "04");
    EXPECT_EQ(client.rejectGame(bob), "05");
    EXPECT_EQ(client.getStatus(bob), "01");
    EXPECT_EQ(client.getStatus(alice), "02");
    EXPECT_EQ(client.cancelQueue(alice), "01");
}

TEST_F(WebServiceLobbyFlow, FriendsAndMessagesAreDeliveredOnce) {
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    const Web client = web();
    std::string friends, requests, party, custom, messages;
    auto poll = [&](const std::string& cookie) {
        // Refilled before each poll, so that a section missing from the page would show as "unset"
        // and not as the previous poll's text.
        friends = requests = party = custom = messages = "unset";
        return client.getDataPeriodic(cookie, friends, requests, party, custom, messages).value_or("");
    };

    client.requestFriend(alice, "bob", 0);
    client.messageFriend(alice, "bob", "SGk=");  // not friends yet: dropped
    poll(bob);
    // A request is only pending at this point: bob sees it among his requests, and neither name is
    // in his friend list yet.
    EXPECT_EQ(requests, "alice*");
    EXPECT_EQ(friends, "");

    // Bob's own request towards alice accepts hers. The entry moves from requests to friends, and
    // messages get through from here on.
    client.requestFriend(bob, "alice", 0);
    client.messageFriend(alice, "bob", "SGk=");
    client.messageFriend(alice, "bob", "WW8=");
    poll(bob);
    EXPECT_EQ(friends, "alice*");
    EXPECT_EQ(requests, "");
    // Messages from one sender share an entry: the name, an underscore, each text followed by a
    // star, and a closing underscore. The message sent before the friendship is not among them.
    EXPECT_EQ(messages, "alice_SGk=*WW8=*_");
    poll(bob);
    EXPECT_EQ(messages, "");
    poll(alice);
    EXPECT_EQ(friends, "bob*");

    // The action -1 ends the friendship on both sides, so alice's list is emptied although bob
    // sent it.
    client.requestFriend(bob, "alice", -1);
    poll(alice);
    EXPECT_EQ(friends, "");
}

TEST_F(WebServiceLobbyFlow, PartiesAndCustomGamesFollowTheGroupActions) {
    const std::string alice = signIn("alice");
    const std::string bob = signIn("bob");
    const Web client = web();
    // Each asks for the other, so the two are friends before any invitation is sent.
    client.requestFriend(alice, "bob", 0);
    client.requestFriend(bob, "alice", 0);
    std::string friends, requests, party, custom, messages;
    auto poll = [&](const std::string& cookie) {
        client.getDataPeriodic(cookie, friends, requests, party, custom, messages);
    };

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(client.requestParty(alice, "bob"), "0");
    poll(bob);
    // The entry names alice, who invited, then bob, then 0 while he has not answered. His answer
    // with action 0 turns that into 1, and alice's later answer with action 1 leaves bob without a
    // party.
    EXPECT_EQ(party, "alice_bob_0_*");
    client.answerParty(bob, "alice", 0);
    poll(alice);
    EXPECT_EQ(party, "alice_bob_1_*");
    client.answerParty(alice, "bob", 1);
    poll(bob);
    EXPECT_EQ(party, "");

    EXPECT_EQ(client.requestCustom(alice, "bob"), "0");
    poll(bob);
    // Alice is listed in her own custom game with 1, while bob has 0 until he answers. The last
    // number differs too: 1 for her and 2 for him.
    EXPECT_EQ(custom, "alice_alice_1_1_*alice_bob_0_2_*");
    client.answerCustom(bob, "alice", 0);
    client.answerCustom(alice, "bob", 3);
    poll(bob);
    // Two changes show in bob's entry: his own acceptance turned 0 into 1, and alice's action 3
    // turned the last number from 2 to 1.
    EXPECT_EQ(custom, "alice_alice_1_1_*alice_bob_1_1_*");
    // Alice names herself here, and the whole game disappears from bob's poll, not just her entry.
    client.answerCustom(alice, "alice", 1);
    poll(bob);
    EXPECT_EQ(custom, "");
    ::testing::internal::GetCapturedStdout();
}

TEST_F(WebServiceLobbyFlow, CardsAreReportedOnceAndEquippedBySkillId) {
    peer->withLobby([](WebServiceLobby& lobby) { lobby.grantCard("alice", {2, 3, 4, 1, -1}); });
    const std::string cookie = signIn("alice");
    const Web client = web();
    std::string friends, requests, party, custom, messages;
    // A newly granted card comes back as the reply of the first poll, with its first four numbers
    // after a leading 1. The second poll gives "" because the card has been reported, but the card
    // stays in the inventory.
    EXPECT_EQ(client.getDataPeriodic(cookie, friends, requests, party, custom, messages), "1_2_3_4_1_*");
    EXPECT_EQ(client.getDataPeriodic(cookie, friends, requests, party, custom, messages), "");
    EXPECT_EQ(client.getData(cookie), "anime01,anime02,anime03");
    EXPECT_EQ(client.getInventory(cookie), "1_2_3_4_1_0_0_0_*");
    // The skill id is made of the card's four numbers, each written with two digits: 2, 3, 4, 1
    // becomes "02_03_04_01_". Equipping it in slot 1 changes the seventh field of the inventory
    // entry from 0 to 1.
    client.equipSkill(cookie, "02_03_04_01_", 1);
    EXPECT_EQ(client.getInventory(cookie), "1_2_3_4_1_0_1_0_*");
}

}  // namespace
