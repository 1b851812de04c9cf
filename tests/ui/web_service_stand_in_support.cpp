/*
 * Starts the service with the localhost certificate and key, gives its lobby the test's users, and
 * builds the endpoint a client needs to reach it.
 */
#include "web_service_stand_in.h"

std::unique_ptr<WebServicePeer> startWebServiceStandIn(
    const TestCertificates& certificates, const std::vector<std::pair<std::string, std::string>>& users) {
    auto service = std::make_unique<WebServicePeer>(certificates.localhost().certificatePath,
                                                    certificates.localhost().keyPath);
    service->withLobby([&users](WebServiceLobby& lobby) {
        for (const auto& [name, password] : users) {
            lobby.addUser(name, password);
        }
    });
    // The users are handed over before the start, so the service never listens without them.
    if (!service->start()) {
        return nullptr;
    }
    return service;
}

WebEndpoint standInEndpoint(const WebServicePeer& service, const TestCertificates& certificates) {
    WebEndpoint endpoint;
    endpoint.host = "localhost";
    // Read from the service itself, so call this only once it has started.
    endpoint.port = service.port();
    endpoint.caBundlePath = certificates.trustedAuthorityPath();
    return endpoint;
}
