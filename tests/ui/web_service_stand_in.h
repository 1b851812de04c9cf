#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_certificates.h"
#include "web_endpoint.h"
#include "web_service_peer.h"

// The stand-in web service for the web flow's tests: started on loopback with the localhost
// identity and these users (name, password); null when it could not start.
std::unique_ptr<WebServicePeer> startWebServiceStandIn(
    const TestCertificates& certificates, const std::vector<std::pair<std::string, std::string>>& users);

// How the client reaches that service, trusting only the test authority.
WebEndpoint standInEndpoint(const WebServicePeer& service, const TestCertificates& certificates);
