#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "scoreboard_row.h"

// The datagrams a game server sends during a match, as the client reads them:
// the map burst, the HUD's values, chat and the end; and the full-state
// datagram of a busy match that the benchmarks dispatch.
class MatchDatagrams {
  public:
    // Bursts stay below this, well inside what one UDP datagram may carry.
    static constexpr std::size_t kMaxBurstBytes = 60000;

    // A forced "b" message for every filled cell of the map folder
    // <resourceRoot>/maps/<mapName>/<width>x<depth>, packed into datagrams below kMaxBurstBytes.
    // Empty, with the reason in `error`, when the folder does not read.
    static std::vector<std::string> mapBurst(const std::string& resourceRoot, const std::string& mapName,
                                             int width, int depth, std::string& error);
    // Whole messages (each with its "*") packed in order into datagrams below kMaxBurstBytes.
    static std::vector<std::string> pack(const std::vector<std::string>& messages);

    static std::string loadingDone();
    static std::string clock(int milliseconds);
    static std::string scores(const std::string& first, const std::string& second,
                              const std::vector<ScoreboardRow>& rows);
    static std::string cooldowns(const std::vector<int>& milliseconds);
    static std::string charges(const std::map<int, int>& chargesBySkill);
    static std::string equip(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex);
    static std::string chat(int id, int team, const std::string& sender, const std::string& base64Text,
                            int channel, int key);
    // The entity leaves the match: a finished projectile, a character gone.
    static std::string finished(const std::string& name);
    static std::string end(int winnerTeam, const std::string& text);

    // 10 characters, 8 towers, 4 cores, 2 nexus and 200 projectiles in one datagram; the
    // characters and the projectiles' starts moved by `shift` along x.
    static std::string fullState(float shift = 0.0f);
};
