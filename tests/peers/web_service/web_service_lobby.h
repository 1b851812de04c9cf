#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "web_service_groups.h"
#include "web_service_matchmaking.h"

// What the stand-in web service knows and does: accounts and sessions, skins,
// cards and the inventory, friends and friend messages, and through its parts
// matchmaking and groups. Every command answers with a whole page. Not
// thread-safe: the peer serialises the calls.
class WebServiceLobby {
  public:
    using Arguments = std::multimap<std::string, std::string>;

    // A skill card as the service keeps it.
    struct Card {
        int amount = 0;
        int colour = 0;
        int type = 0;
        int range = 0;
        int equippedSlot = -1;  // 0 to 2, or -1
    };

    static constexpr const char* kSessionCookieName = "sid";

    // False when the name is empty, taken, or holds a character that the reply lists use.
    bool addUser(const std::string& name, const std::string& password);
    // Gives the user a card, which the next periodic data also reports as new.
    void grantCard(const std::string& name, const Card& card);
    WebServiceMatchmaking& matchmaking() { return games; }
    const WebServiceMatchmaking& matchmaking() const { return games; }

    // The form POST of the sign-in page: the "Set-Cookie" value of a new session, or empty when refused.
    std::string signIn(const Arguments& form);
    // The page that answers one command; `cookieHeader` is the request's "Cookie" header.
    std::string page(const std::string& word, const Arguments& arguments, const std::string& cookieHeader);
    // The page that answers one command of a signed-in `user`, without a session.
    std::string actAs(const std::string& user, const std::string& word, const Arguments& arguments);

    std::vector<Card> inventory(const std::string& name) const;

  private:
    struct Account {
        std::string password;
        std::vector<std::string> skins{"anime01", "anime02", "anime03"};
        std::vector<Card> cards;
        std::string newCards;
        std::set<std::string> friends;
        std::set<std::string> friendRequests;
        // Per sender, the Base64 messages not yet delivered.
        std::map<std::string, std::vector<std::string>> unreadMessages;
    };
    using Command = std::string (WebServiceLobby::*)(const std::string& user, const Arguments& arguments);

    std::string sessionUser(const std::string& cookieHeader) const;

    std::string getStatus(const std::string& user, const Arguments& arguments);
    std::string joinQueue(const std::string& user, const Arguments& arguments);
    std::string cancelQueue(const std::string& user, const Arguments& arguments);
    std::string acceptGame(const std::string& user, const Arguments& arguments);
    std::string rejectGame(const std::string& user, const Arguments& arguments);
    std::string joinGame(const std::string& user, const Arguments& arguments);
    std::string leaveGame(const std::string& user, const Arguments& arguments);
    std::string getData(const std::string& user, const Arguments& arguments);
    std::string getDataPeriodic(const std::string& user, const Arguments& arguments);
    std::string getInventory(const std::string& user, const Arguments& arguments);
    std::string equipSkill(const std::string& user, const Arguments& arguments);
    std::string requestFriend(const std::string& user, const Arguments& arguments);
    std::string messageFriend(const std::string& user, const Arguments& arguments);
    std::string requestParty(const std::string& user, const Arguments& arguments);
    std::string requestCustom(const std::string& user, const Arguments& arguments);
    std::string answerParty(const std::string& user, const Arguments& arguments);
    std::string answerCustom(const std::string& user, const Arguments& arguments);

    // The friend named by "targetUsername", or empty when it is not one of the user's friends.
    std::string friendOf(const std::string& user, const Arguments& arguments) const;
    static const std::map<std::string, Command>& commands();

    std::map<std::string, Account> accounts;
    // Session token -> user name.
    std::map<std::string, std::string> sessions;
    WebServiceMatchmaking games;
    WebServiceGroups groups;
};
