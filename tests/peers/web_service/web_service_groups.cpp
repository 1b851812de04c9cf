/*
 * Stores parties and custom games as two flat vectors of source-target rows, with no object for a
 * group: a group is the rows that share a source. A request appends an unaccepted row once its
 * membership checks pass. The target's answer then accepts or deletes that row, and a custom
 * game's leader can also move or remove others. The list methods turn the current rows into reply
 * text.
 */
#include "web_service_groups.h"

#include <algorithm>
#include <set>

#include "messages.h"

namespace {
// Team numbers as customList sends them. They are not the action codes: kRedTeam is 3 while red is
// 1.
constexpr int kRed = 1;
constexpr int kBlue = 2;
}  // namespace

// Looks at both ends and ignores `accepted`, so an unanswered invitation already counts as
// membership.
bool WebServiceGroups::involves(const std::vector<Membership>& groups, const std::string& player) {
    return std::any_of(groups.begin(), groups.end(), [&player](const Membership& membership) {
        return membership.source == player || membership.target == player;
    });
}

void WebServiceGroups::remove(std::vector<Membership>& groups, const std::string& source,
                              const std::string& target) {
    std::erase_if(groups, [&](const Membership& membership) {
        return membership.source == source && membership.target == target;
    });
}

// The pointer goes into the vector, so use it before the next push_back or erase.
WebServiceGroups::Membership* WebServiceGroups::find(std::vector<Membership>& groups,
                                                     const std::string& source, const std::string& target) {
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const Membership& membership) {
        return membership.source == source && membership.target == target;
    });
    return found == groups.end() ? nullptr : &*found;
}

bool WebServiceGroups::requestParty(const std::string& source, const std::string& target) {
    if (source == target || involves(parties, source) || involves(parties, target)) {
        return false;
    }
    parties.push_back({source, target, false, 0});
    return true;
}

// For kJoin the player is the invited side, so the row is looked up with `target` as its source.
// Actions other than join and leave change nothing.
void WebServiceGroups::answerParty(const std::string& player, const std::string& target, int action) {
    if (action == kJoin) {
        if (Membership* invitation = find(parties, target, player)) {
            invitation->accepted = true;
        }
    } else if (action == kLeave) {
        // A member leaves its source's party; a source disbands it by naming the other member.
        remove(parties, target, player);
        // At most one of the two removals finds a row, since requestParty keeps a player to a
        // single party.
        remove(parties, player, target);
    }
}

bool WebServiceGroups::requestCustom(const std::string& source, const std::string& target) {
    // The leader's own row has equal source and target and is skipped here, so a leader can go on
    // inviting.
    const bool memberElsewhere = std::any_of(customs.begin(), customs.end(), [&source](const Membership& m) {
        return m.target == source && m.source != source;
    });
    if (source == target || memberElsewhere || involves(customs, target)) {
        return false;
    }
    if (find(customs, source, source) == nullptr) {
        // The leader is listed as a member of its own game, so that it sees its own row.
        customs.push_back({source, source, true, kRed});
    }
    // The team is worked out before the row is added. With the leader on red, the first three
    // invited get blue, red, blue.
    customs.push_back({source, target, false, smallerTeam(source)});
    return true;
}

void WebServiceGroups::answerCustom(const std::string& player, const std::string& target, int action) {
    const bool leader = find(customs, player, player) != nullptr;
    switch (action) {
        case kJoin:
            if (Membership* invitation = find(customs, target, player)) {
                invitation->accepted = true;
            }
            break;
        case kLeave:
            // A leader naming itself disbands the game by deleting all its rows; naming someone
            // else removes just that member.
            if (leader && target == player) {
                std::erase_if(customs, [&player](const Membership& m) { return m.source == player; });
            } else if (leader) {
                remove(customs, player, target);
            } else {
                remove(customs, target, player);
            }
            break;
        case kBlueTeam:
        case kRedTeam:
            // Only a leader can move players, and it may name itself, because its own row is found
            // the same way.
            if (Membership* member = leader ? find(customs, player, target) : nullptr) {
                member->team = action == kBlueTeam ? kBlue : kRed;
            }
            break;
        default:
            break;
    }
}

int WebServiceGroups::smallerTeam(const std::string& source) const {
    int red = 0;
    int blue = 0;
    for (const Membership& member : customs) {
        if (member.source == source) {
            (member.team == kRed ? red : blue) += 1;
        }
    }
    // A tie goes to red.
    return blue < red ? kBlue : kRed;
}

std::string WebServiceGroups::partyList(const std::string& player) const {
    const Messages fields;
    std::string list;
    for (const Membership& party : parties) {
        if (party.source == player || party.target == player) {
            list += fields.build(party.source, party.target, party.accepted ? 1 : 0) + "*";
        }
    }
    return list;
}

std::string WebServiceGroups::customList(const std::string& player) const {
    // Two passes are needed: the first finds the games the player is in, the second lists their
    // other members too.
    std::set<std::string> sources;
    for (const Membership& member : customs) {
        if (member.target == player) {
            sources.insert(member.source);
        }
    }
    const Messages fields;
    std::string list;
    for (const Membership& member : customs) {
        if (sources.count(member.source) != 0) {
            list += fields.build(member.source, member.target, member.accepted ? 1 : 0, member.team) + "*";
        }
    }
    return list;
}
