#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

// The queue and game status of every player of the stand-in web service. Each
// operation returns the status reply: the error digit, the status digit, and
// for a joined game the connection key.
//
//   joinQueue "02" -> getStatus "03" (once playersPerMatch are queued)
//   -> acceptGame "04" -> getStatus "06" (once all accepted) -> joinGame "07"+key
//   -> getStatus "07" -> leaveGame "08" -> getStatus "01"
class WebServiceMatchmaking {
  public:
    enum Status {
        kOnline = 1,
        kInQueue = 2,
        kFoundGame = 3,
        kAcceptedGame = 4,
        kRejectedGame = 5,
        kInGame = 6,
        kConnectedGame = 7,
        kLeavingGame = 8,
    };
    enum Error {
        kNoError = 0,
        kOffline = 2,
        kGameInvalid = 3,
        kCharacterInvalid = 4,
    };

    static constexpr size_t kConnectionKeyLength = 16;

    void addPlayer(const std::string& name);
    // How many queued players make one game.
    void setPlayersPerMatch(int count) { playersPerMatch = count < 1 ? 1 : static_cast<size_t>(count); }

    std::string getStatus(const std::string& name);
    std::string joinQueue(const std::string& name);
    std::string cancelQueue(const std::string& name);
    std::string acceptGame(const std::string& name);
    std::string rejectGame(const std::string& name);
    // `skinOwned` tells whether the player may play the skin it asked for.
    std::string joinGame(const std::string& name, bool skinOwned);
    std::string leaveGame(const std::string& name);

    // The key `name` is handed at every later join; an empty key: a fresh random one each time.
    void setConnectionKey(const std::string& name, const std::string& key);
    // Ends the game `name` was matched into, found to connected: every member is online again.
    // False when `name` is in no such game.
    bool endGame(const std::string& name);

    int status(const std::string& name) const;
    std::string connectionKey(const std::string& name) const;

  private:
    struct Player {
        int status = kOnline;
        int match = 0;  // 0: none
        std::string connectionKey;
    };

    std::string statusReply(const std::string& name, int error = kNoError) const;
    void formMatchIfQueueFull();
    std::vector<std::string> membersOf(int match) const;
    void removeFromQueue(const std::string& name);

    std::map<std::string, Player> players;
    std::map<std::string, std::string> chosenKeys;
    std::deque<std::string> queue;
    size_t playersPerMatch = 1;
    int nextMatch = 1;
};
