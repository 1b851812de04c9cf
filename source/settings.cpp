/*
 * Builds the settings by starting from the defaults and overwriting each one whose variable is set
 * and acceptable. The lookup is a parameter, so the same checks work on the process environment or
 * on any other source of values. A refused value adds a text to the problems and reading goes on,
 * so one pass gathers them all.
 */
#include "settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kHighestPort = 65535;
// The longest host name DNS can carry.
constexpr std::size_t kMaxHostLength = 253;

// A host name or an IPv4 address: letters, digits, "-" and ".".
bool isHost(std::string_view text) {
    // The size limits come first; all_of alone would accept an empty text.
    return !text.empty() && text.size() <= kMaxHostLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.';
           });
}

void readHost(const Settings::Lookup& lookup, const char* name, std::string& host,
              std::vector<std::string>& problems) {
    const char* value = lookup(name);
    // An unset variable keeps the default silently, and the test must precede isHost(), which
    // cannot take a null pointer.
    if (value == nullptr) {
        return;
    }
    if (!isHost(value)) {
        problems.push_back(std::string(name) + " is not a host name or IPv4 address of at most " +
                           std::to_string(kMaxHostLength) + " letters, digits, \"-\" and \".\", using " +
                           host);
        return;
    }
    host = value;
}

void readPort(const Settings::Lookup& lookup, const char* name, int highest, int& port,
              std::vector<std::string>& problems) {
    const char* value = lookup(name);
    if (value == nullptr) {
        return;
    }
    const std::string text(value);
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check refuses trailing characters: "80x" parses as 80 but stops before the "x". An
    // empty text, "+80" or a number too large for int sets the error, while "-5" parses and fails
    // the range.
    if (error != std::errc() || end != text.data() + text.size() || parsed < 1 || parsed > highest) {
        // The message quotes the port before any assignment, so it names the default that stays in
        // force.
        problems.push_back(std::string(name) + " is not a port from 1 to " + std::to_string(highest) +
                           ", using " + std::to_string(port));
        return;
    }
    port = parsed;
}

}  // namespace

Settings Settings::fromEnvironment() {
    return fromLookup([](const char* name) { return std::getenv(name); });
}

Settings Settings::fromLookup(const Lookup& lookup) {
    Settings settings;
    readHost(lookup, "BRACKWATER_WEB_HOST", settings.webHost, settings.problems);
    readPort(lookup, "BRACKWATER_WEB_PORT", kHighestPort, settings.webPort, settings.problems);
    readHost(lookup, "BRACKWATER_GAME_HOST", settings.gameHost, settings.problems);
    // The key port is one above the message port, so that one must exist too.
    readPort(lookup, "BRACKWATER_GAME_PORT", kHighestPort - 1, settings.gamePort, settings.problems);

    if (const char* reply = lookup("BRACKWATER_CLOCK_REPLY")) {
        const std::string text(reply);
        // The reply travels inside a datagram that "*" terminates.
        if (text.size() != settings.clockReply.size() || text.find('*') != std::string::npos) {
            settings.problems.push_back("BRACKWATER_CLOCK_REPLY must be eight characters without \"*\", using " +
                                        settings.clockReply);
        } else {
            settings.clockReply = text;
        }
    }
    // Taken as it is, without a check; a variable set to an empty text leaves the user empty.
    if (const char* user = lookup("BRACKWATER_EDITOR_USER")) {
        settings.editorUser = user;
    }
    return settings;
}
