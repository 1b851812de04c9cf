#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "main_thread_mailbox.h"
#include "recording_web_flow_view.h"
#include "test_certificates.h"
#include "web_flow.h"
#include "web_service_peer.h"
#include "window_shot_support.h"

// The window test's interface with its web flow against the stand-in web service on loopback,
// the test's thread as the main thread. The service knows `kUsers`, each with the password
// `kPassword`; a test prepares the lobby through `service` before it signs in.
class WebFlowWindowTest : public InterfaceWindowTest {
  protected:
    static constexpr const char* kUsers[] = {"alice", "bob", "carol", "dave"};
    static constexpr const char* kPassword = "window-password-4410";

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<ImguiInterface> makeInterface() override;

    WebFlow& flow() { return *interface().getWebFlow(); }
    // Frames, the mailbox drained before each as the view does, until `done`; false after `timeout`.
    bool framesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Signs the user in through the flow and waits for the lobby.
    void signIn(const std::string& user);

    std::unique_ptr<WebServicePeer> service;
    RecordingWebFlowView* flowView = nullptr;

  private:
    static std::unique_ptr<TestCertificates> certificates;
    MainThreadMailbox mailbox;
};
