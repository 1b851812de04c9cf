/*
 * Answers the web service's commands for named accounts. A sign-in stores a random token, and
 * page() turns the cookie back into a user before actAs() looks the command up in a table of
 * member functions. Those handlers read and change the account maps, or pass the work to the
 * matchmaking and group objects, and wrap the result in a page. Accounts must be added first,
 * since handlers look the user up with at(), which throws for an unknown name.
 */
#include "web_service_lobby.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "decimal_text.h"
#include "messages.h"
#include "service_page.h"

namespace {

// Characters that separate the reply lists or end a page's section.
constexpr std::string_view kListCharacters = ":;*_,/\"";

// A missing argument and an empty one look the same to the callers.
std::string argument(const WebServiceLobby::Arguments& arguments, const std::string& key) {
    const auto found = arguments.find(key);
    return found == arguments.end() ? std::string() : found->second;
}

// An integer argument such as "action"; `fallback` when it does not read as one.
int integerArgument(const WebServiceLobby::Arguments& arguments, const std::string& key, int fallback) {
    int value = fallback;
    return DecimalText::readStrictInt(argument(arguments, key), value) ? value : fallback;
}

// Checks length and alphabet without decoding. The alphabet has neither "_" nor "*", so an
// accepted message cannot break the separators that getDataPeriodic puts around it.
bool isBase64(std::string_view text) {
    return !text.empty() && text.size() % 4 == 0 &&
           text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
               std::string_view::npos;
}

// A skill card's id: amount, colour, type and range, each two digits and "_".
std::string cardId(const WebServiceLobby::Card& card) {
    // Amount 5, colour 1, type 12 and range 3 give "05_01_12_03_". Two digits is a minimum width,
    // and snprintf keeps the text within the buffer.
    char id[32];
    std::snprintf(id, sizeof id, "%02d_%02d_%02d_%02d_", card.amount, card.colour, card.type, card.range);
    return id;
}

// Draws 32 hexadecimal digits of 4 bits each, 128 bits in all, straight from the random device.
std::string newSessionToken() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token += "0123456789abcdef"[nibble(device)];
    }
    return token;
}

// Removes leading spaces only; text made of nothing but spaces becomes empty.
std::string trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// Every name followed by "*".
std::string starList(const std::set<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += name + "*";
    }
    return list;
}

// Also the answer for an unknown command or an unknown user, not just for a missing session.
constexpr const char* kNoSession = "2";

}  // namespace

bool WebServiceLobby::addUser(const std::string& name, const std::string& password) {
    // Names are written unescaped into the "_" and "*" lists, so a separator inside one would
    // split its row.
    if (name.empty() || name.find_first_of(kListCharacters) != std::string::npos) {
        return false;
    }
    // try_emplace leaves an existing account as it is, so a taken name keeps its password and
    // cards.
    if (!accounts.try_emplace(name).second) {
        return false;
    }
    accounts.at(name).password = password;
    // Matchmaking keeps its own player table and looks names up with at(), so each account needs
    // an entry there too.
    games.addPlayer(name);
    return true;
}

void WebServiceLobby::grantCard(const std::string& name, const Card& card) {
    Account& account = accounts.at(name);
    account.cards.push_back(card);
    // The text piles up here over several grants until getDataPeriodic takes it.
    account.newCards += Messages().build(1, card.amount, card.colour, card.type, card.range) + "*";
}

std::vector<WebServiceLobby::Card> WebServiceLobby::inventory(const std::string& name) const {
    return accounts.at(name).cards;
}

std::string WebServiceLobby::signIn(const Arguments& form) {
    const std::string name = argument(form, "username");
    const auto account = accounts.find(name);
    // The button value is compared with its plus signs, so it must arrive here with them still in
    // place. The account test comes before the password test because the iterator may be the end.
    if (argument(form, "login") != "Log+me+in" || account == accounts.end() ||
        account->second.password != argument(form, "password")) {
        return {};
    }
    const std::string token = newSessionToken();
    // A further sign-in adds another token, and the user's earlier ones keep working.
    sessions[token] = name;
    return std::string(kSessionCookieName) + "=" + token + "; Path=/; HttpOnly; Secure";
}

// Walks the header pair by pair. For "a=1; sid=abc" the first round takes "a=1" and leaves "
// sid=abc", whose leading space is trimmed in the second round.
std::string WebServiceLobby::sessionUser(const std::string& cookieHeader) const {
    const std::string prefix = std::string(kSessionCookieName) + "=";
    std::string_view rest = cookieHeader;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string pair = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The prefix includes "=", so a cookie whose name merely starts with the same letters does
        // not match. The first match decides, even when its token is unknown.
        if (pair.starts_with(prefix)) {
            const auto session = sessions.find(pair.substr(prefix.size()));
            return session == sessions.end() ? std::string() : session->second;
        }
    }
    return {};
}

// A command can be reached only through its entry here. The table is built on the first call and
// shared by all lobbies.
const std::map<std::string, WebServiceLobby::Command>& WebServiceLobby::commands() {
    static const std::map<std::string, Command> table = {
        {"getStatus", &WebServiceLobby::getStatus},
        {"joinQueue", &WebServiceLobby::joinQueue},
        {"cancelQueue", &WebServiceLobby::cancelQueue},
        {"acceptGame", &WebServiceLobby::acceptGame},
        {"rejectGame", &WebServiceLobby::rejectGame},
        {"joinGame", &WebServiceLobby::joinGame},
        {"leaveGame", &WebServiceLobby::leaveGame},
        {"getData", &WebServiceLobby::getData},
        {"getDataPeriodic", &WebServiceLobby::getDataPeriodic},
        {"getInventory", &WebServiceLobby::getInventory},
        {"equipSkill", &WebServiceLobby::equipSkill},
        {"requestFriend", &WebServiceLobby::requestFriend},
        {"messageFriend", &WebServiceLobby::messageFriend},
        {"requestParty", &WebServiceLobby::requestParty},
        {"requestCustom", &WebServiceLobby::requestCustom},
        {"answerParty", &WebServiceLobby::answerParty},
        {"answerCustom", &WebServiceLobby::answerCustom},
    };
    return table;
}

std::string WebServiceLobby::page(const std::string& word, const Arguments& arguments,
                                  const std::string& cookieHeader) {
    const std::string user = sessionUser(cookieHeader);
    // Answered before the session check, because having no session is a normal result for this
    // question: "1" without one, "0" with one.
    if (word == "loggedIn") {
        return ServicePage::reply(user.empty() ? "1" : "0");
    }
    if (user.empty()) {
        return ServicePage::reply(kNoSession);
    }
    return actAs(user, word, arguments);
}

std::string WebServiceLobby::actAs(const std::string& user, const std::string& word,
                                   const Arguments& arguments) {
    const auto command = commands().find(word);
    // Direct callers bypass sessionUser, so the account is checked here before a handler calls
    // at() on it.
    if (accounts.count(user) == 0 || command == commands().end()) {
        return ServicePage::reply(kNoSession);
    }
    return (this->*(command->second))(user, arguments);
}

// Polling this command is also what forms matches, inside games.getStatus. Like the handlers below
// that leave their arguments unnamed, it needs only the user.
std::string WebServiceLobby::getStatus(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.getStatus(user));
}

std::string WebServiceLobby::joinQueue(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.joinQueue(user));
}

std::string WebServiceLobby::cancelQueue(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.cancelQueue(user));
}

std::string WebServiceLobby::acceptGame(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.acceptGame(user));
}

std::string WebServiceLobby::rejectGame(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.rejectGame(user));
}

std::string WebServiceLobby::joinGame(const std::string& user, const Arguments& arguments) {
    const std::vector<std::string>& skins = accounts.at(user).skins;
    // Matchmaking knows nothing of skins, so ownership is settled here and passed on as a flag. It
    // matters only once the player's status allows joining.
    const bool skinOwned =
        std::find(skins.begin(), skins.end(), argument(arguments, "skinName")) != skins.end();
    return ServicePage::reply(games.joinGame(user, skinOwned));
}

std::string WebServiceLobby::leaveGame(const std::string& user, const Arguments&) {
    return ServicePage::reply(games.leaveGame(user));
}

std::string WebServiceLobby::getData(const std::string& user, const Arguments&) {
    std::string skins;
    for (const std::string& skin : accounts.at(user).skins) {
        // The comma goes before each skin except the first, giving "anime01,anime02,anime03" for a
        // new account.
        skins += (skins.empty() ? "" : ",") + skin;
    }
    return ServicePage::reply(skins);
}

std::string WebServiceLobby::getDataPeriodic(const std::string& user, const Arguments&) {
    Account& account = accounts.at(user);
    // New cards and messages are delivered once.
    std::string messages;
    for (const auto& [sender, texts] : account.unreadMessages) {
        // Two messages from ann come out as "ann_QQ==*Qg==*_": the sender, each text closed by
        // "*", then a closing "_".
        messages += sender + "_";
        for (const std::string& text : texts) {
            messages += text + "*";
        }
        messages += "_";
    }
    account.unreadMessages.clear();
    // exchange hands over the collected text and leaves the account's copy empty for the next
    // poll.
    const std::string newCards = std::exchange(account.newCards, {});
    // Friends, requests and groups are sent whole on each poll, unlike the cards and messages.
    return ServicePage::periodic(newCards, starList(account.friends), starList(account.friendRequests),
                                 groups.partyList(user), groups.customList(user), messages);
}

std::string WebServiceLobby::getInventory(const std::string& user, const Arguments&) {
    const Messages fields;
    std::string list;
    // Numbers follow the order in which cards were granted, starting at 1; cards are only
    // appended, so a card keeps its number.
    int number = 1;
    for (const Card& card : accounts.at(user).cards) {
        // The last three fields are one flag per slot: a card in slot 1 ends in 0, 1, 0, and one
        // not equipped has three zeros.
        list += fields.build(number++, card.amount, card.colour, card.type, card.range,
                             card.equippedSlot == 0 ? 1 : 0, card.equippedSlot == 1 ? 1 : 0,
                             card.equippedSlot == 2 ? 1 : 0) +
                "*";
    }
    return ServicePage::inventory(list);
}

std::string WebServiceLobby::equipSkill(const std::string& user, const Arguments& arguments) {
    const int slot = integerArgument(arguments, "slot", -1);
    const std::string skill = argument(arguments, "skill");
    std::vector<Card>& cards = accounts.at(user).cards;
    // Cards with equal values share an id, and the first of them is taken.
    const auto card =
        std::find_if(cards.begin(), cards.end(), [&skill](const Card& c) { return cardId(c) == skill; });
    // Both checks come before any change, so a refused request leaves the equipment as it was. A
    // missing slot reads as -1 and fails here.
    if (slot < 0 || slot > 2 || card == cards.end()) {
        return ServicePage::reply("3");
    }
    // Frees the slot first, so that it holds at most one card. Doing this after the assignment
    // below would take the chosen card out again.
    for (Card& other : cards) {
        if (other.equippedSlot == slot) {
            other.equippedSlot = -1;
        }
    }
    card->equippedSlot = slot;
    return ServicePage::reply("0");
}

std::string WebServiceLobby::requestFriend(const std::string& user, const Arguments& arguments) {
    const std::string target = argument(arguments, "targetUsername");
    const auto other = accounts.find(target);
    if (other == accounts.end() || target == user) {
        return ServicePage::reply("3");
    }
    Account& account = accounts.at(user);
    // Action -1 declines the target's request or ends the friendship, and the friendship is erased
    // on both sides.
    if (integerArgument(arguments, "action", 0) == -1) {
        account.friendRequests.erase(target);
        account.friends.erase(target);
        other->second.friends.erase(user);
    } else if (account.friendRequests.erase(target) != 0) {
        // The target had already asked, so this request serves as the acceptance and both accounts
        // gain a friend.
        account.friends.insert(target);
        other->second.friends.insert(user);
    } else if (account.friends.count(target) == 0) {
        // Requests are a set, so asking twice leaves one entry. If the two are friends already,
        // nothing changes and the reply is still "0".
        other->second.friendRequests.insert(user);
    }
    return ServicePage::reply("0");
}

std::string WebServiceLobby::messageFriend(const std::string& user, const Arguments& arguments) {
    const std::string target = friendOf(user, arguments);
    const std::string message = argument(arguments, "message");
    if (target.empty() || !isBase64(message)) {
        return ServicePage::reply("3");
    }
    // Friend sets hold only names of existing accounts, and accounts are never erased, so this
    // lookup finds its entry.
    accounts.at(target).unreadMessages[user].push_back(message);
    return ServicePage::reply("0");
}

std::string WebServiceLobby::requestParty(const std::string& user, const Arguments& arguments) {
    const std::string target = friendOf(user, arguments);
    // The groups are asked only after the friend check passes; either refusal gives "3".
    return ServicePage::reply(!target.empty() && groups.requestParty(user, target) ? "0" : "3");
}

std::string WebServiceLobby::requestCustom(const std::string& user, const Arguments& arguments) {
    const std::string target = friendOf(user, arguments);
    return ServicePage::reply(!target.empty() && groups.requestCustom(user, target) ? "0" : "3");
}

std::string WebServiceLobby::answerParty(const std::string& user, const Arguments& arguments) {
    // An unreadable action becomes -1, which the groups ignore. The target need not be a friend,
    // as only an existing row can be changed, and the reply is "0" either way.
    groups.answerParty(user, argument(arguments, "targetUsername"), integerArgument(arguments, "action", -1));
    return ServicePage::reply("0");
}

std::string WebServiceLobby::answerCustom(const std::string& user, const Arguments& arguments) {
    groups.answerCustom(user, argument(arguments, "targetUsername"),
                        integerArgument(arguments, "action", -1));
    return ServicePage::reply("0");
}

// Looking at the user's side is enough, because requestFriend adds and removes friendships on both
// accounts together.
std::string WebServiceLobby::friendOf(const std::string& user, const Arguments& arguments) const {
    const std::string target = argument(arguments, "targetUsername");
    return accounts.at(user).friends.count(target) != 0 ? target : std::string();
}
