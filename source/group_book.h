#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct GroupMember {
    std::string name;
    // False while the invitation is pending.
    bool accepted = false;
    bool blueTeam = false;
    bool redTeam = false;
};

// A button of a group panel: its label, who it names and the GroupAction it sends.
struct GroupButton {
    std::string label;
    std::string target;
    int action = 0;

    bool operator==(const GroupButton&) const = default;
};

// The parties ("DUO") and custom games ("CUSTOM") the player belongs to or is
// invited to, rebuilt from each poll, and the buttons each panel offers.
class GroupBook {
  public:
    // (source user name, kind) to members.
    using Groups = std::map<std::pair<std::string, std::string>, std::vector<GroupMember>>;

    static constexpr int kJoin = 0;
    static constexpr int kLeave = 1;
    static constexpr int kBlue = 2;
    static constexpr int kRed = 3;

    // Replaces the groups and both flags with what the "party:" and "custom:" sections give.
    void rebuild(std::string_view partySection, std::string_view customSection, const std::string& userName);

    const Groups& getGroups() const { return groups; }
    bool isJoinedParty() const { return joinedParty; }
    bool isJoinedCustom() const { return joinedCustom; }

    // The buttons of the group's header row for the player `userName`, left to right.
    static std::vector<GroupButton> headerButtons(const std::string& source, const std::string& kind,
                                                  const std::vector<GroupMember>& members,
                                                  const std::string& userName);
    // The team button ending a member's row in the player's own custom game; no label for none.
    static GroupButton teamButton(const GroupMember& member);

  private:
    Groups groups;
    bool joinedParty = false;
    bool joinedCustom = false;
};
