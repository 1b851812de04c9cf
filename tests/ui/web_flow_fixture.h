#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "main_thread_mailbox.h"
#include "recording_web_flow_view.h"
#include "test_certificates.h"
#include "web_endpoint.h"
#include "web_flow.h"
#include "web_service_peer.h"
#include "web_status_board.h"

// The web flow against the stand-in web service on loopback (users alice and bob), with the
// test's thread as the main thread: it drains the mailbox and runs the flow's frame.
class WebFlowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    WebEndpoint endpoint() const;
    void startFlow();
    // Main-thread frames every 5 ms until `done` holds; false after `timeout`.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Frames for that long.
    void pumpFor(std::chrono::milliseconds duration);
    // Signs alice in through the flow and waits for the lobby and her first status.
    void signInAlice();
    std::size_t countRequests(const std::string& command) const;

    static constexpr const char* kAlicePassword = "alice-password-7731";
    static constexpr const char* kBobPassword = "bob-password-1907";

    std::unique_ptr<WebServicePeer> service;
    RecordingWebFlowView view;
    MainThreadMailbox mailbox;
    WebStatusBoard board;
    std::unique_ptr<WebFlow> flow;

  private:
    static std::unique_ptr<TestCertificates> certificates;
};
