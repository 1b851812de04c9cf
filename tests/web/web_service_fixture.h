#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_certificates.h"
#include "web.h"
#include "web_endpoint.h"
#include "web_service_peer.h"

// A stand-in web service on loopback with the users alice and bob, and a
// client endpoint that trusts only the test authority.
class WebServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts a second service with the given identity, replacing the first.
    void restartWith(const TestCertificates::ServerIdentity& identity);

    WebEndpoint endpoint() const;
    Web web() const { return Web(endpoint()); }
    // Signs in and fails the test when the service does not confirm it.
    std::string signIn(const std::string& name);

    static const TestCertificates& certificates() { return *sharedCertificates; }

    static constexpr const char* kAlicePassword = "alice-password";
    static constexpr const char* kBobPassword = "bob-password";

    std::unique_ptr<WebServicePeer> peer;

  private:
    static std::unique_ptr<TestCertificates> sharedCertificates;
};
