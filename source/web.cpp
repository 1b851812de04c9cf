/*
 * Turns operations of the game's web service into WebCommand paths, sends them and cuts the wanted
 * text from the page that comes back. The usual path runs through fetch, which uses a new
 * connection per command, and then through reply, which reduces the page to a string. Several
 * operations drop the page instead and return the empty text whether or not the request got
 * through. login makes its first two requests itself, then lets loggedIn test the new cookie. The
 * object keeps only the endpoint, so one call affects the next only through the cookie the caller
 * passes.
 */
#include "web.h"

#include "console_output.h"
#include "decimal_text.h"
#include "web_command.h"
#include "web_connection.h"
#include "web_page.h"

#include <cstdint>

Web::Web(const Settings& settings) : Web(WebEndpoint::fromSettings(settings)) {}

Web::Web(WebEndpoint endpoint) : endpoint(std::move(endpoint)) {}

std::optional<WebPage> Web::fetch(const std::string& cookie, const WebCommand& command) const {
    // The cookie always arrives here as a value, so even an empty one sends a "Cookie" header. One
    // holding a carriage return, line feed or NUL is refused before anything is sent and ends as
    // no page.
    auto response = WebConnection(endpoint).get(command.path(), cookie);
    if (!response) {
        return std::nullopt;
    }
    return WebPage(std::move(response->body));
}

// Merges two failures into the empty text: no page at all, and a page without a reply. A caller
// that must tell these from a reply that is itself empty needs the optional, as getDataPeriodic
// does.
std::string Web::reply(const std::string& cookie, const WebCommand& command) const {
    const auto page = fetch(cookie, command);
    return page ? page->reply().value_or(std::string()) : std::string();
}

std::string Web::acceptGame(const std::string& cookie) const {
    return reply(cookie, WebCommand("acceptGame"));
}

std::string Web::answerCustom(const std::string& cookie, const std::string& targetUsername,
                              int action) const {
    return answerGroup("answerCustom", cookie, targetUsername, action);
}

std::string Web::answerParty(const std::string& cookie, const std::string& targetUsername, int action) const {
    return answerGroup("answerParty", cookie, targetUsername, action);
}

std::string Web::answerGroup(std::string_view word, const std::string& cookie,
                             const std::string& targetUsername, int action) const {
    const auto command =
        WebCommand(word).argument("targetUsername", targetUsername).argument("action", action);
    // The printed path has its values percent-encoded, so a name with a line break cannot split
    // the console line: "a b" with action 1 prints as "targetUsername=a%20b&action=1". The cookie
    // travels in a header and is not printed.
    ConsoleOutput::write(command.path() + "\n");
    fetch(cookie, command);
    return {};
}

std::string Web::cancelQueue(const std::string& cookie) const {
    return reply(cookie, WebCommand("cancelQueue"));
}

// The empty result says nothing about success; a caller has to learn the outcome from a later
// request.
std::string Web::equipSkill(const std::string& cookie, const std::string& skill, int slot) const {
    fetch(cookie, WebCommand("equipSkill").argument("skill", skill).argument("slot", slot));
    return {};
}

std::string Web::getData(const std::string& cookie) const {
    return reply(cookie, WebCommand("getData"));
}

std::optional<std::string> Web::getDataPeriodic(const std::string& cookie, std::string& friendList,
                                                std::string& friendRequests, std::string& partyList,
                                                std::string& customList, std::string& messages) const {
    const auto page = fetch(cookie, WebCommand("getDataPeriodic"));
    if (!page) {
        return std::nullopt;
    }
    // Both failure checks come before the first section is written, since the sections are filled
    // in place and must stay untouched on failure. The local name hides the method reply from here
    // on.
    std::optional<std::string> reply = page->reply();
    if (!reply) {
        return std::nullopt;
    }
    page->section("friendlist:", friendList);
    page->section("friendrequests:", friendRequests);
    page->section("party:", partyList);
    page->section("custom:", customList);
    page->section("messages:", messages);
    return reply;
}

// Takes the page's inventory rather than its reply, so it goes through fetch directly.
std::string Web::getInventory(const std::string& cookie) const {
    const auto page = fetch(cookie, WebCommand("getInventory"));
    return page ? page->inventory() : std::string();
}

std::string Web::getStatus(const std::string& cookie) const {
    return reply(cookie, WebCommand("getStatus"));
}

std::string Web::joinGame(const std::string& cookie, const std::string& skinName,
                          const std::string& skills) const {
    return reply(cookie, WebCommand("joinGame").argument("skinName", skinName).argument("skills", skills));
}

std::string Web::joinQueue(const std::string& cookie) const {
    return reply(cookie, WebCommand("joinQueue"));
}

std::string Web::leaveGame(const std::string& cookie) const {
    return reply(cookie, WebCommand("leaveGame"));
}

bool Web::loggedIn(const std::string& cookie) const {
    // The service confirms a session with a reply that reads as the number 0 ("0", "00", " 0", "0x").
    std::int64_t number = 1;
    // Both conditions are needed: text that does not read as a number is refused whatever number
    // holds, and a number such as 1 is refused by the second test. The && also makes sure
    // readInt64 has finished before number is compared.
    return DecimalText::readInt64(reply(cookie, WebCommand("loggedIn")), number) ==
               DecimalText::Reading::number &&
           number == 0;
}

std::string Web::messageFriend(const std::string& cookie, const std::string& targetUsername,
                               const std::string& message) const {
    fetch(
        cookie,
        WebCommand("messageFriend").argument("targetUsername", targetUsername).argument("message", message));
    return {};
}

std::string Web::rejectGame(const std::string& cookie) const {
    return reply(cookie, WebCommand("rejectGame"));
}

std::string Web::requestCustom(const std::string& cookie, const std::string& targetUsername) const {
    return reply(cookie, WebCommand("requestCustom").argument("targetUsername", targetUsername));
}

std::string Web::requestFriend(const std::string& cookie, const std::string& targetUsername,
                               int action) const {
    fetch(cookie,
          WebCommand("requestFriend").argument("targetUsername", targetUsername).argument("action", action));
    return {};
}

std::string Web::requestParty(const std::string& cookie, const std::string& targetUsername) const {
    return reply(cookie, WebCommand("requestParty").argument("targetUsername", targetUsername));
}

// Blocks for up to three requests in turn: the front page, the form and the loggedIn check. A
// failure at one step skips those after it.
std::string Web::login(const std::string& username, const std::string& password) const {
    const WebConnection connection(endpoint);
    // nullopt sends no "Cookie" header at all, unlike an empty string. Only the arrival of a
    // response matters here; its body and cookie are ignored.
    if (!connection.get("/", std::nullopt)) {
        return {};
    }
    // Keys in sorted order, each value form-encoded: the literal "Log+me+in" goes out as "Log%2Bme%2Bin".
    const std::string form = "login=" + WebCommand::encodeValue("Log+me+in") +
                             "&password=" + WebCommand::encodeValue(password) +
                             "&username=" + WebCommand::encodeValue(username);
    // Encoding keeps each value inside its own field: a password "a&b" goes out as "a%26b" and
    // cannot begin another key.
    const auto response = connection.postForm("/", form);
    if (!response) {
        return {};
    }
    // The HTTP status is not looked at, so having a cookie proves nothing until loggedIn accepts
    // it. Without a "Set-Cookie" header the value is empty, and the result is empty whichever way
    // the check goes.
    return loggedIn(response->firstSetCookie) ? response->firstSetCookie : std::string();
}
