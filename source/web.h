#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings.h"
#include "web_endpoint.h"
#include "web_page.h"

class WebCommand;

// The client of the game's web service. Each operation sends one HTTPS request
// on its own connection and returns the service's reply text; every failure
// gives the empty text (false for loggedIn, nothing for getDataPeriodic). The
// login cookie belongs to the caller and is sent back exactly as stored.
// Blocking; objects share nothing but the endpoint's cancellation.
class Web {
  public:
    explicit Web(const Settings& settings);
    explicit Web(WebEndpoint endpoint);
    virtual ~Web() = default;

    std::string acceptGame(const std::string& cookie) const;
    std::string answerCustom(const std::string& cookie, const std::string& targetUsername, int action) const;
    std::string answerParty(const std::string& cookie, const std::string& targetUsername, int action) const;
    std::string cancelQueue(const std::string& cookie) const;
    std::string equipSkill(const std::string& cookie, const std::string& skill, int slot) const;
    std::string getData(const std::string& cookie) const;
    // Also fills the five sections of the page; a section the page lacks keeps what was passed in.
    // Nothing, and every section as passed in, when no page came or it holds no reply.
    std::optional<std::string> getDataPeriodic(const std::string& cookie, std::string& friendList,
                                               std::string& friendRequests, std::string& partyList,
                                               std::string& customList, std::string& messages) const;
    std::string getInventory(const std::string& cookie) const;
    std::string getStatus(const std::string& cookie) const;
    std::string joinGame(const std::string& cookie, const std::string& skinName,
                         const std::string& skills) const;
    std::string joinQueue(const std::string& cookie) const;
    std::string leaveGame(const std::string& cookie) const;
    bool loggedIn(const std::string& cookie) const;
    std::string messageFriend(const std::string& cookie, const std::string& targetUsername,
                              const std::string& message) const;
    std::string rejectGame(const std::string& cookie) const;
    std::string requestCustom(const std::string& cookie, const std::string& targetUsername) const;
    std::string requestFriend(const std::string& cookie, const std::string& targetUsername, int action) const;
    std::string requestParty(const std::string& cookie, const std::string& targetUsername) const;
    // Signs in and returns the login cookie once the service confirms it, else the empty text.
    std::string login(const std::string& username, const std::string& password) const;

    const std::string& host() const { return endpoint.host; }

  private:
    // The command's page, or nothing when no response arrived.
    std::optional<WebPage> fetch(const std::string& cookie, const WebCommand& command) const;
    // The reply cut from the command's page.
    std::string reply(const std::string& cookie, const WebCommand& command) const;
    // Prints the request path, then sends it; party and custom-game answers differ only in the word.
    std::string answerGroup(std::string_view word, const std::string& cookie,
                            const std::string& targetUsername, int action) const;

    WebEndpoint endpoint;
};
