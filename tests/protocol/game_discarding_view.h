#pragma once

#include <map>
#include <string>
#include <vector>

#include "game_view.h"

// A view that takes every call and keeps nothing but the marker lists, for
// programs that feed a Game many datagrams and must not grow with them.
class DiscardingGameView : public GameView {
  public:
    void setSkillCooldowns(std::vector<int>) override {}
    void setSkillCharges(std::map<int, int>) override {}
    void receiveChatMessage(int, int, std::string, std::string, int, int) override {}
    void setTeamScores(std::string, std::string) override {}
    void setScoreboard(std::vector<ScoreboardRow>) override {}
    void serverEquipSkill(int, int, int, int, int) override {}
    void setGameTime(int) override {}
    void setLoadingDone() override {}
    void endMatch(int, std::string) override {}
    void queueVoxel(const VoxelRecord&, const Vec3i&) override {}
    void removeVoxel(const Vec3i&) override {}
    void setOwnTeamTargets(bool) override {}
    std::vector<BuildMarker>& getTowerMarkers() override { return towerMarkers; }
    std::vector<BuildMarker>& getCoreMarkers() override { return coreMarkers; }
    std::string getChatAcknowledgement() override { return {}; }
    int getSkillRange(int) override { return -1; }
    int getSkillCooldown(int) override { return 999; }

    std::vector<BuildMarker> towerMarkers;
    std::vector<BuildMarker> coreMarkers;
};
