/*
 * Runs the window test's interface against a web service on loopback. The certificates are made
 * once per suite and shared, while each test gets its own service. The base class's SetUp calls
 * back into makeInterface, which reads the service's port, so the service must be running by then.
 * framesUntil pumps the mailbox and the frames on the test's thread until a condition holds, and
 * signIn builds on it.
 */
#include "web_flow_window_support.h"

#include <unistd.h>

#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "web_service_stand_in.h"

std::unique_ptr<TestCertificates> WebFlowWindowTest::certificates;

void WebFlowWindowTest::SetUpTestSuite() {
    certificates = TestCertificates::create(std::filesystem::temp_directory_path() /
                                            ("web_flow_window_" + std::to_string(getpid())));
}

void WebFlowWindowTest::TearDownTestSuite() {
    certificates.reset();
}

void WebFlowWindowTest::SetUp() {
    ASSERT_NE(certificates, nullptr) << "openssl could not make the test certificates";
    std::vector<std::pair<std::string, std::string>> users;
    for (const char* user : kUsers) {
        users.emplace_back(user, kPassword);
    }
    service = startWebServiceStandIn(*certificates, users);
    ASSERT_NE(service, nullptr);
    // The interface, and with it the flow, needs the service's port.
    InterfaceWindowTest::SetUp();
}

void WebFlowWindowTest::TearDown() {
    // The interface goes before the service and the mailbox, so the flow is stopped while both
    // still exist.
    InterfaceWindowTest::TearDown();
    // What the flow posted before it stopped finds no interface and does nothing.
    mailbox.drain();
    service.reset();
}

std::unique_ptr<ImguiInterface> WebFlowWindowTest::makeInterface() {
    auto recording = std::make_unique<RecordingWebFlowView>();
    // Taken before the move, which leaves `recording` empty. The interface owns the view, so this
    // pointer is good only while the interface lives.
    flowView = recording.get();
    return std::make_unique<ImguiInterface>(view_, std::move(recording), mailbox,
                                            standInEndpoint(*service, *certificates));
}

bool WebFlowWindowTest::framesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Looked at only after `done` has failed, so a condition met by the last frame counts even
        // past the time.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        mailbox.drain();
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void WebFlowWindowTest::signIn(const std::string& user) {
    flow().submitLogin(user, kPassword);
    ASSERT_TRUE(framesUntil([this] { return flowView->screen == ImguiInterface::kLobbyScreen; },
                            std::chrono::seconds(5)));
    interface().setScreen(ImguiInterface::kLobbyScreen);
}
