#include "web_service_fixture.h"

#include <filesystem>

std::unique_ptr<TestCertificates> WebServiceTest::sharedCertificates;

void WebServiceTest::SetUpTestSuite() {
    if (!sharedCertificates) {
        sharedCertificates =
            TestCertificates::create(std::filesystem::current_path() / "web_service_certificates");
    }
}

void WebServiceTest::TearDownTestSuite() {
    sharedCertificates.reset();
}

void WebServiceTest::SetUp() {
    // When this fails, GoogleTest skips the test body, which would otherwise use a null peer.
    ASSERT_NE(sharedCertificates, nullptr) << "openssl could not make the test certificates";
    restartWith(certificates().localhost());
}

void WebServiceTest::TearDown() {
    peer.reset();
}

void WebServiceTest::restartWith(const TestCertificates::ServerIdentity& identity) {
    peer.reset();
    peer = std::make_unique<WebServicePeer>(identity.certificatePath, identity.keyPath);
    // The users are added before the start, so the first request already finds them.
    peer->withLobby([](WebServiceLobby& lobby) {
        lobby.addUser("alice", kAlicePassword);
        lobby.addUser("bob", kBobPassword);
    });
    ASSERT_TRUE(peer->start());
}

WebEndpoint WebServiceTest::endpoint() const {
    WebEndpoint endpoint;
    endpoint.host = "localhost";
    // Read at each call: an endpoint taken before restartWith keeps the old service's port.
    endpoint.port = peer->port();
    endpoint.caBundlePath = certificates().trustedAuthorityPath();
    return endpoint;
}

std::string WebServiceTest::signIn(const std::string& name) {
    // Any name other than alice is given bob's password.
    const std::string cookie = web().login(name, name == "alice" ? kAlicePassword : kBobPassword);
    EXPECT_FALSE(cookie.empty()) << name << " was not signed in";
    return cookie;
}
