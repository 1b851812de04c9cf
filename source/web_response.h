#pragma once

#include <string>

// What the client keeps of a web-service response.
struct WebResponse {
    std::string body;
    // The value of the first "Set-Cookie" header, whole; empty when there is none.
    std::string firstSetCookie;
};
