// One poll cycle of the web flow (the status request, the periodic data and its application on
// the main thread) against the stand-in web service on loopback, beside a bare HTTPS request in
// the same run; and the application of the periodic data alone in CPU time, beside copying the
// page. The lobby: 50 friends, 10 friend requests, 3 groups and 20 messages in every poll.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base64.h"
#include "card_list_reader.h"
#include "friend_book.h"
#include "group_book.h"
#include "main_thread_mailbox.h"
#include "test_certificates.h"
#include "tests/ui/recording_web_flow_view.h"
#include "web_connection.h"
#include "web_flow.h"
#include "web_service_peer.h"
#include "web_status_board.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sections of one periodic answer, kept both as separate strings and, through page(), as the
// whole text. One benchmark serves the page over the network; the other applies the strings
// directly and copies the page.
struct Sections {
    std::string newCards = "1_2_3_4_1_*";
    std::string friendList;
    std::string friendRequests;
    std::string partyList = "alice_friend00_1_*";
    std::string customList = "alice_alice_1_1_*alice_friend01_1_2_*friend02_alice_0_1_*";
    std::string messages;

    Sections() {
        for (int i = 0; i < 50; ++i) {
            // Padding to two digits gives friend00 to friend49, which is why the groups and
            // messages can refer to friend00 to friend03.
            friendList += "friend" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "*";
        }
        for (int i = 0; i < 10; ++i) {
            friendRequests += "asker" + std::to_string(i) + "*";
        }
        // Four senders with five messages each make the 20 messages. A block is the name, an
        // underscore, the encoded messages each closed by a star, and a final underscore.
        for (int sender = 0; sender < 4; ++sender) {
            messages += "friend0" + std::to_string(sender) + "_";
            for (int i = 0; i < 5; ++i) {
                messages += base64Encode("message number " + std::to_string(i) + " of a friend") + "*";
            }
            messages += "_";
        }
    }

    std::string page() const {
        return "<html><script>location.hash = \"result:" + newCards + "\";</script>friendlist:" + friendList +
               ";friendrequests:" + friendRequests + ";party:" + partyList + ";custom:" + customList +
               ";messages:" + messages + ";</html>";
    }
};

// The diagnostics of the flow would bury the benchmark's own lines.
class QuietConsole {
  public:
    // Redirects the descriptor itself, so output from other threads of the process is silenced as
    // well. Errors written to stderr still show.
    QuietConsole() {
        // Text buffered before the switch must go out first, or it would end up in /dev/null.
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietConsole() {
        // Whatever was buffered while quiet has to be flushed before the descriptor is restored,
        // or it would appear on the console after all.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }

  private:
    int saved = -1;
};

// The stand-in service and a signed-in flow, for the whole run.
struct Service {
    Service() {
        // The process id in the directory name keeps two runs at the same time from sharing
        // certificates.
        certificates = TestCertificates::create(std::filesystem::temp_directory_path() /
                                                ("web_flow_bench_" + std::to_string(getpid())));
        if (!certificates) {
            std::fprintf(stderr, "web_flow_bench: openssl could not make the certificates\n");
            std::exit(1);
        }
        peer = std::make_unique<WebServicePeer>(certificates->localhost().certificatePath,
                                                certificates->localhost().keyPath);
        peer->withLobby([](WebServiceLobby& lobby) { lobby.addUser("alice", "alice-password"); });
        if (!peer->start()) {
            std::fprintf(stderr, "web_flow_bench: the stand-in web service did not start\n");
            std::exit(1);
        }
        // The answer is set before the flow exists, so even its first periodic request gets the
        // full lobby.
        peer->answerWith("getDataPeriodic", Sections().page());
        // The port is read only after start() has succeeded, and the endpoint must be complete
        // before the flow is built from it.
        endpoint.port = peer->port();
        endpoint.caBundlePath = certificates->trustedAuthorityPath();
        const QuietConsole quiet;
        flow = std::make_unique<WebFlow>(board, view, mailbox, endpoint);
        flow->submitLogin("alice", "alice-password");
        const auto end = Clock::now() + std::chrono::seconds(10);
        // The mailbox is drained on this thread between short sleeps, since nothing else here
        // would run what is posted to it. A sign-in that takes over ten seconds ends the program.
        while (!flow->isLoggedIn() && Clock::now() < end) {
            mailbox.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!flow->isLoggedIn()) {
            std::fprintf(stderr, "web_flow_bench: the sign-in failed\n");
            std::exit(1);
        }
        // Off the lobby the web thread only turns once a second: the benchmark drives the poll.
        view.screen = 0;
        flow->frame();
        // Keeps the cookie of the latest request so that the bare request can send the same one;
        // it is empty if that request had none.
        cookie = peer->requests().back().cookie.value_or("");
    }

    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<WebServicePeer> peer;
    WebEndpoint endpoint;
    RecordingWebFlowView view;
    MainThreadMailbox mailbox;
    WebStatusBoard board;
    // Members are destroyed in reverse order, so the flow goes before the board, mailbox and view
    // it was given, and before the peer it talks to.
    std::unique_ptr<WebFlow> flow;
    std::string cookie;
};

Service& service() {
    // Built on the first call and then shared. The library may call a benchmark function several
    // times to settle its iteration count, and the sign-in is not repeated for that.
    static Service shared;
    return shared;
}

// Counts only the processor time of the calling thread, so waiting and the work of other threads
// are left out.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_PollCycleBesideABareRequest(benchmark::State& state) {
    Service& shared = service();
    const WebConnection bare(shared.endpoint);
    // Lasts until the function returns, so the flow's output stays hidden for the whole measured
    // loop.
    const QuietConsole quiet;
    double cycleSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        shared.flow->getCommunication().pollWebStatus(9999);
        // The request is joined before the drain, so that what it posted is applied within the
        // same cycle and not in the next one.
        shared.flow->getCommunication().joinStatusRequest();
        shared.mailbox.drain();
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(bare.get("/command.php?getStatus", shared.cookie));
        const Clock::time_point end = Clock::now();
        const double cycle = std::chrono::duration<double>(middle - start).count();
        // Only the cycle is reported as the iteration's time; the bare request runs in the same
        // loop but goes into its own total.
        state.SetIterationTime(cycle);
        cycleSeconds += cycle;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    // Totals become averages in milliseconds: 0.6 seconds over 200 iterations gives 3.
    state.counters["cycle_ms"] = cycleSeconds / iterations * 1e3;
    state.counters["bare_ms"] = bareSeconds / iterations * 1e3;
    state.counters["cycle_per_bare"] = cycleSeconds / bareSeconds;
}
BENCHMARK(BM_PollCycleBesideABareRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ApplicationBesideCopyingThePage(benchmark::State& state) {
    const Sections sections;
    const std::string page = sections.page();
    // The books outlive the iterations, so every pass after the first applies sections they have
    // already been given.
    FriendBook friends;
    GroupBook groups;
    const QuietConsole quiet;
    double applySeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        benchmark::DoNotOptimize(CardListReader::readNewCards(sections.newCards));
        friends.applyNames(sections.friendList, false);
        friends.applyNames(sections.friendRequests, true);
        groups.rebuild(sections.partyList, sections.customList, "alice");
        friends.applyMessages(sections.messages);
        const double middle = threadCpuSeconds();
        std::string copy = page;
        // Exposing the pointer and clobbering memory makes the compiler treat the copied bytes as
        // used, so the copy cannot be removed.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        // Read while the copy is still alive, so freeing it is not counted.
        const double end = threadCpuSeconds();
        applySeconds += middle - start;
        copySeconds += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["apply_us"] = applySeconds / iterations * 1e6;
    state.counters["copy_us"] = copySeconds / iterations * 1e6;
    state.counters["apply_per_copy"] = applySeconds / copySeconds;
}
// The library's own time spans both halves of the loop; the counters are what tells them apart.
BENCHMARK(BM_ApplicationBesideCopyingThePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
