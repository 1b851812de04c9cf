#pragma once

#include <string>
#include <vector>

// The parties (two friends) and custom games (a leader and the friends it
// invited, each on a team) of the stand-in web service, with the lists the
// periodic lobby data carries.
class WebServiceGroups {
  public:
    static constexpr int kJoin = 0;
    static constexpr int kLeave = 1;  // also disband and kick
    static constexpr int kBlueTeam = 2;
    static constexpr int kRedTeam = 3;

    // False when either is in a party already.
    bool requestParty(const std::string& source, const std::string& target);
    void answerParty(const std::string& player, const std::string& target, int action);
    // False when the source is a member of another leader's game, or the target is in a custom game already.
    bool requestCustom(const std::string& source, const std::string& target);
    void answerCustom(const std::string& player, const std::string& target, int action);

    // "source_target_accepted_*" for every party of the player.
    std::string partyList(const std::string& player) const;
    // "source_target_accepted_team_*" for every member of each custom game the player is in or invited to.
    std::string customList(const std::string& player) const;

  private:
    struct Membership {
        std::string source;
        std::string target;
        bool accepted = false;
        int team = 0;  // custom games: 1 red, 2 blue
    };

    static bool involves(const std::vector<Membership>& groups, const std::string& player);
    static void remove(std::vector<Membership>& groups, const std::string& source, const std::string& target);
    static Membership* find(std::vector<Membership>& groups, const std::string& source,
                            const std::string& target);
    int smallerTeam(const std::string& source) const;

    std::vector<Membership> parties;
    std::vector<Membership> customs;
};
