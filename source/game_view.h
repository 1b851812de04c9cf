#pragma once

#include <map>
#include <string>
#include <vector>

#include "build_marker.h"
#include "scoreboard_row.h"
#include "vec3i.h"
#include "voxel_record.h"

// What the game state calls on the scene view: the match values that server
// messages carry, the voxel scene queue and the marker lists, and the few
// interface values the client messages need. Every call is made on the main
// thread.
class GameView {
  public:
    virtual ~GameView() = default;

    virtual void setSkillCooldowns(std::vector<int> cooldowns) = 0;
    virtual void setSkillCharges(std::map<int, int> charges) = 0;
    virtual void receiveChatMessage(int id, int senderTeam, std::string senderName, std::string base64Text,
                                    int channel, int key) = 0;
    virtual void setTeamScores(std::string first, std::string second) = 0;
    virtual void setScoreboard(std::vector<ScoreboardRow> rows) = 0;
    virtual void serverEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex,
                                  int typeIndex) = 0;
    virtual void setGameTime(int milliseconds) = 0;
    virtual void setLoadingDone() = 0;
    virtual void endMatch(int winnerTeam, std::string text) = 0;

    // Queues a voxel for the scene. The empty record empties the cell's node, in
    // queue order, so that a removal never overtakes a change still queued.
    virtual void queueVoxel(const VoxelRecord& record, const Vec3i& cell) = 0;
    // Empties the cell's node at once (the map is being unloaded).
    virtual void removeVoxel(const Vec3i& cell) = 0;

    virtual void setOwnTeamTargets(bool ownTeam) = 0;
    virtual std::vector<BuildMarker>& getTowerMarkers() = 0;
    virtual std::vector<BuildMarker>& getCoreMarkers() = 0;

    // The chat acknowledgement of the public and the own team's channel; empty when nothing is to be
    // acknowledged.
    virtual std::string getChatAcknowledgement() = 0;
    virtual int getSkillRange(int slot) = 0;
    virtual int getSkillCooldown(int index) = 0;
};
