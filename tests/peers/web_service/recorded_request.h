#pragma once

#include <map>
#include <optional>
#include <string>

// One request as the stand-in web service received it.
struct RecordedRequest {
    std::string method;
    // The path and query exactly as sent, still percent-encoded.
    std::string target;
    // The command word of "/command.php?word&...", empty for other paths.
    std::string command;
    // The decoded query arguments after the command word, or the decoded form fields of a POST.
    std::multimap<std::string, std::string> arguments;
    // Every header as received.
    std::multimap<std::string, std::string> headers;
    // The "Cookie" header as received; absent when the request carried none.
    std::optional<std::string> cookie;
    std::string contentType;
    std::string body;
};
