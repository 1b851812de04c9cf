#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "settings.h"
#include "web_cancellation.h"

// Where the web service is and how far the client trusts and waits for it.
struct WebEndpoint {
    std::string host = "localhost";
    int port = 443;
    // The only certificate authorities trusted, relative to the working directory.
    std::string caBundlePath = "res/ca-bundle.crt";
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    // Shared by every copy of the endpoint: raising it ends their calls in flight and fails later ones.
    std::shared_ptr<WebCancellation> cancellation = std::make_shared<WebCancellation>();

    static WebEndpoint fromSettings(const Settings& settings);
};
