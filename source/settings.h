#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the client finds its peers and what it agreed with them. Read once at
// start-up from the environment; a refused value keeps its default.
struct Settings {
    std::string webHost = "localhost";
    int webPort = 443;
    std::string gameHost = "localhost";
    // The connection key and keep-alives go to gamePort + 1.
    int gamePort = 1337;
    // The eight characters the clock reply carries.
    std::string clockReply = "00000000";
    // The developer account that may switch the map editor on; empty: nobody.
    std::string editorUser;

    // One text per refused value, for the caller to report.
    std::vector<std::string> problems;

    // Returns the value of a variable, or nullptr when it is not set.
    using Lookup = std::function<const char*(const char* name)>;

    static Settings fromEnvironment();
    static Settings fromLookup(const Lookup& lookup);
};
