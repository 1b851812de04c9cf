/*
 * Moves each player through a chain of statuses: online, queued, game found, accepted, in game,
 * connected, and back to online. Each command checks the current status first and answers
 * kGameInvalid without a change when it does not fit. Players wait in a shared queue, and those
 * picked together are tied by a match number, with 0 meaning no match. Commands expect a name
 * given to addPlayer, as at() throws for others.
 */
#include "web_service_matchmaking.h"

#include <algorithm>
#include <random>

namespace {

std::string randomConnectionKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // The bounds are inclusive: 62 characters and the terminating null make sizeof 63, so the last
    // valid index is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string key;
    for (size_t i = 0; i < WebServiceMatchmaking::kConnectionKeyLength; ++i) {
        key += kAlphabet[pick(device)];
    }
    return key;
}

}  // namespace

void WebServiceMatchmaking::addPlayer(const std::string& name) {
    // Adding a known name again keeps that player's status.
    players.try_emplace(name);
}

std::string WebServiceMatchmaking::statusReply(const std::string& name, int error) const {
    const Player& player = players.at(name);
    // The error comes first, then the status; the key follows only for a connected player.
    std::string reply = std::to_string(error) + std::to_string(player.status);
    if (player.status == kConnectedGame) {
        reply += player.connectionKey;
    }
    return reply;
}

std::string WebServiceMatchmaking::getStatus(const std::string& name) {
    Player& player = players.at(name);
    // Matches are formed here and not in joinQueue, so a full queue waits until a queued player
    // polls. The reply below already shows the result.
    if (player.status == kInQueue) {
        formMatchIfQueueFull();
    }
    return statusReply(name);
}

std::string WebServiceMatchmaking::joinQueue(const std::string& name) {
    Player& player = players.at(name);
    if (player.status != kOnline) {
        return statusReply(name, kGameInvalid);
    }
    player.status = kInQueue;
    queue.push_back(name);
    return statusReply(name);
}

std::string WebServiceMatchmaking::cancelQueue(const std::string& name) {
    Player& player = players.at(name);
    if (player.status != kInQueue) {
        return statusReply(name, kGameInvalid);
    }
    // The queue must hold exactly the players with status kInQueue, or a match could pick up
    // someone who has left.
    removeFromQueue(name);
    player.status = kOnline;
    return statusReply(name);
}

std::string WebServiceMatchmaking::acceptGame(const std::string& name) {
    Player& player = players.at(name);
    if (player.status != kFoundGame) {
        return statusReply(name, kGameInvalid);
    }
    // Set before the check below, which counts this player too.
    player.status = kAcceptedGame;
    const std::vector<std::string> members = membersOf(player.match);
    const bool allAccepted = std::all_of(members.begin(), members.end(), [this](const std::string& member) {
        return players.at(member).status == kAcceptedGame;
    });
    // The accepting player sees "Accepted game"; the start shows on the next status request.
    const std::string reply = statusReply(name);
    // With two players, the first acceptance stops short of this; the second moves both into the
    // game together.
    if (allAccepted) {
        for (const std::string& member : members) {
            players.at(member).status = kInGame;
        }
    }
    return reply;
}

std::string WebServiceMatchmaking::rejectGame(const std::string& name) {
    Player& player = players.at(name);
    // A player who has accepted may still reject until the last acceptance starts the game.
    if (player.status != kFoundGame && player.status != kAcceptedGame) {
        return statusReply(name, kGameInvalid);
    }
    // The others go back to the front of the queue; the rejecting player is told once, then is online.
    for (const std::string& member : membersOf(player.match)) {
        // Each push_front lands ahead of the one before, so members A and B return as B, A. The
        // loop runs on a copied list of names, so clearing match numbers does not disturb it.
        if (member != name) {
            players.at(member) = Player{kInQueue, 0, {}};
            queue.push_front(member);
        }
    }
    player = Player{kRejectedGame, 0, {}};
    const std::string reply = statusReply(name);
    player.status = kOnline;
    return reply;
}

std::string WebServiceMatchmaking::joinGame(const std::string& name, bool skinOwned) {
    Player& player = players.at(name);
    // A connected player may join again and gets the same key, since a key is assigned only on the
    // first join.
    if (player.status != kInGame && player.status != kConnectedGame) {
        return statusReply(name, kGameInvalid);
    }
    if (!skinOwned) {
        return statusReply(name, kCharacterInvalid);
    }
    if (player.status == kInGame) {
        player.status = kConnectedGame;
        const auto chosen = chosenKeys.find(name);
        player.connectionKey = chosen != chosenKeys.end() ? chosen->second : randomConnectionKey();
    }
    return statusReply(name);
}

std::string WebServiceMatchmaking::leaveGame(const std::string& name) {
    Player& player = players.at(name);
    if (player.status != kConnectedGame) {
        return statusReply(name, kGameInvalid);
    }
    // Drops this player's match and key but leaves the other members in the game. The leaving
    // status lasts just long enough to build the reply.
    player = Player{kLeavingGame, 0, {}};
    const std::string reply = statusReply(name);
    player.status = kOnline;
    return reply;
}

// A chosen key is read at the player's next first join; a key already handed out stays.
void WebServiceMatchmaking::setConnectionKey(const std::string& name, const std::string& key) {
    if (key.empty()) {
        chosenKeys.erase(name);
    } else {
        chosenKeys[name] = key;
    }
}

bool WebServiceMatchmaking::endGame(const std::string& name) {
    const auto found = players.find(name);
    if (found == players.end() || found->second.match == 0) {
        return false;
    }
    // Ends the match for all its members, whatever stage each has reached.
    for (const std::string& member : membersOf(found->second.match)) {
        players.at(member) = Player{};
    }
    return true;
}

int WebServiceMatchmaking::status(const std::string& name) const {
    const auto found = players.find(name);
    // Unlike the commands, this lookup tolerates an unknown name and gives 0.
    return found == players.end() ? 0 : found->second.status;
}

std::string WebServiceMatchmaking::connectionKey(const std::string& name) const {
    const auto found = players.find(name);
    return found == players.end() ? std::string() : found->second.connectionKey;
}

void WebServiceMatchmaking::formMatchIfQueueFull() {
    // Forms at most one match per call. With two per match and three waiting, the front two are
    // taken and the third stays.
    if (queue.size() < playersPerMatch) {
        return;
    }
    const int match = nextMatch++;
    for (size_t i = 0; i < playersPerMatch; ++i) {
        Player& player = players.at(queue.front());
        player.status = kFoundGame;
        player.match = match;
        queue.pop_front();
    }
}

std::vector<std::string> WebServiceMatchmaking::membersOf(int match) const {
    std::vector<std::string> members;
    for (const auto& [name, player] : players) {
        // Without the test for 0, all players outside a match would count as one group.
        if (match != 0 && player.match == match) {
            members.push_back(name);
        }
    }
    return members;
}

void WebServiceMatchmaking::removeFromQueue(const std::string& name) {
    // Keeps the order of the remaining players, and does nothing if the name is absent.
    queue.erase(std::remove(queue.begin(), queue.end(), name), queue.end());
}
