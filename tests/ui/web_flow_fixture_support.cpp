#include "web_flow_fixture.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "web_service_stand_in.h"

std::unique_ptr<TestCertificates> WebFlowTest::certificates;

void WebFlowTest::SetUpTestSuite() {
    if (!certificates) {
        certificates = TestCertificates::create(std::filesystem::current_path() / "web_flow_certificates");
    }
}

void WebFlowTest::TearDownTestSuite() {
    certificates.reset();
}

void WebFlowTest::SetUp() {
    // A fatal failure here ends SetUp before the null pointer is dereferenced below, and
    // GoogleTest then skips the test body.
    ASSERT_NE(certificates, nullptr) << "openssl could not make the test certificates";
    service = startWebServiceStandIn(*certificates, {{"alice", kAlicePassword}, {"bob", kBobPassword}});
    ASSERT_NE(service, nullptr);
}

void WebFlowTest::TearDown() {
    // The flow goes first, while the mailbox and service it was built on still exist; the mailbox
    // is then emptied before the service ends.
    flow.reset();
    mailbox.drain();
    service.reset();
}

WebEndpoint WebFlowTest::endpoint() const {
    return standInEndpoint(*service, *certificates);
}

void WebFlowTest::startFlow() {
    flow = std::make_unique<WebFlow>(board, view, mailbox, endpoint());
}

// Needs a started flow. At least one frame runs even with a zero timeout, and `done` is asked
// before the clock, so a condition met in the last frame still counts.
bool WebFlowTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        mailbox.drain();
        flow->frame();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void WebFlowTest::pumpFor(std::chrono::milliseconds duration) {
    // A condition that never holds makes the timeout the duration, so the false result is expected
    // and dropped.
    pumpUntil([] { return false; }, duration);
}

// A failed ASSERT returns from this helper alone, so the calling test carries on unless it checks
// for fatal failures.
void WebFlowTest::signInAlice() {
    if (!flow) {
        startFlow();
    }
    flow->submitLogin("alice", kAlicePassword);
    ASSERT_TRUE(pumpUntil([this] { return view.screen == 1; }, std::chrono::seconds(5)));
    ASSERT_TRUE(pumpUntil([this] { return board.getWebStatus() == 1; }, std::chrono::seconds(5)));
}

std::size_t WebFlowTest::countRequests(const std::string& command) const {
    return service->countRequests(command);
}
