/*
 * Turns the party and custom-game sections of a poll into groups keyed by source user and kind,
 * and works out which buttons a player gets for them. rebuild parses into local values and stores
 * them at the end, replacing the previous poll's result. The button functions keep no state and
 * decide from their arguments alone.
 */
#include "group_book.h"

#include "console_output.h"
#include "control_characters.h"
#include "logger.h"
#include "messages.h"
#include "separated_list.h"

namespace {

const logger log;

void printRequestFromMe(bool fromMe) {
    ConsoleOutput::write(std::string("requestFromMe <") + (fromMe ? "true" : "false") + ">\n");
}

}  // namespace

void GroupBook::rebuild(std::string_view partySection, std::string_view customSection,
                        const std::string& userName) {
    const Messages messages;
    Groups built;
    bool party = false;
    bool custom = false;

    SeparatedList parties(partySection, '*');
    std::string_view entry;
    while (parties.next(entry)) {
        std::string source, target, accepted;
        // A bad entry costs only itself; the rest of the section is still read.
        if (!messages.parse(entry, source, target, accepted) || source.empty() || target.empty()) {
            BW_LOG(log, "a party entry without its three fields is skipped", logger::kWarning);
            continue;
        }
        const bool isAccepted = accepted == "1";
        // Assigned, not appended: a party is one pair, and a later entry of the same source
        // replaces it. The source counts as accepted, having sent the request.
        built[{source, "DUO"}] = {GroupMember{source, true}, GroupMember{target, isAccepted}};
        const bool fromMe = source == userName;
        printRequestFromMe(fromMe);
        if (isAccepted && !fromMe) {
            party = true;
            ConsoleOutput::write("WHAAAAAAT sourceUserName <" + escapeControlCharacters(source) +
                                 "> targetUsername <" + escapeControlCharacters(target) + ">\n");
        }
    }

    SeparatedList customs(customSection, '*');
    while (customs.next(entry)) {
        std::string source, target, accepted;
        int team = 0;
        if (!messages.parse(entry, source, target, accepted, team) || source.empty() || target.empty()) {
            BW_LOG(log, "a custom-game entry without its four fields is skipped", logger::kWarning);
            continue;
        }
        const bool isAccepted = accepted == "1";
        // Appended, so entries of one source gather in one game: A to B with team 2 and A to C
        // with team 1 give B on blue and C on red. The source is a member only if an entry names
        // it as target.
        built[{source, "CUSTOM"}].push_back(GroupMember{target, isAccepted, team == 2, team == 1});
        const bool fromMe = source == userName;
        printRequestFromMe(fromMe);
        // Several entries can share a source, so another member's acceptance must not count as the
        // player's.
        if (isAccepted && !fromMe && target == userName) {
            custom = true;
        }
    }

    groups = std::move(built);
    joinedParty = party;
    joinedCustom = custom;
}

std::vector<GroupButton> GroupBook::headerButtons(const std::string& source, const std::string& kind,
                                                  const std::vector<GroupMember>& members,
                                                  const std::string& userName) {
    std::vector<GroupButton> buttons;
    const bool ownGroup = source == userName;
    // For a party of A and B, A sees DISBAND naming B, from B's entry. B sees JOIN and LEAVE
    // naming A while the invitation is pending, and only LEAVE after accepting.
    for (const GroupMember& member : members) {
        if (member.name == userName) {
            if (!member.accepted) {
                buttons.push_back({"JOIN", source, kJoin});
                buttons.push_back({"LEAVE", source, kLeave});
            } else if (ownGroup && kind == "CUSTOM") {
                buttons.push_back({"DISBAND", userName, kLeave});
            } else if (!ownGroup) {
                buttons.push_back({"LEAVE", source, kLeave});
            }
        } else if (ownGroup && kind == "DUO") {
            buttons.push_back({"DISBAND", member.name, kLeave});
        }
    }
    return buttons;
}

// Offers the opposite side: a blue member gets RED. A member on neither team gets the empty
// button.
GroupButton GroupBook::teamButton(const GroupMember& member) {
    if (member.blueTeam) {
        return {"RED", member.name, kRed};
    }
    if (member.redTeam) {
        return {"BLUE", member.name, kBlue};
    }
    return {};
}
