#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "game.h"
#include "game_view.h"
#include "main_thread_mailbox.h"
#include "platform/udp_socket.h"
#include "settings.h"

// Stands in for the scene view: every call is written down as one line of
// text, in order, and the marker lists are plain members.
class RecordingGameView : public GameView {
  public:
    std::vector<std::string> calls;
    std::vector<BuildMarker> towerMarkers;
    std::vector<BuildMarker> coreMarkers;
    std::string chatAcknowledgement;

    void setSkillCooldowns(std::vector<int> cooldowns) override;
    void setSkillCharges(std::map<int, int> charges) override;
    void receiveChatMessage(int id, int senderTeam, std::string senderName, std::string base64Text,
                            int channel, int key) override;
    void setTeamScores(std::string first, std::string second) override;
    void setScoreboard(std::vector<ScoreboardRow> rows) override;
    void serverEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) override;
    void setGameTime(int milliseconds) override;
    void setLoadingDone() override;
    void endMatch(int winnerTeam, std::string text) override;
    void queueVoxel(const VoxelRecord& record, const Vec3i& cell) override;
    void removeVoxel(const Vec3i& cell) override;
    void setOwnTeamTargets(bool ownTeam) override;
    std::vector<BuildMarker>& getTowerMarkers() override { return towerMarkers; }
    std::vector<BuildMarker>& getCoreMarkers() override { return coreMarkers; }
    std::string getChatAcknowledgement() override { return chatAcknowledgement; }
    int getSkillRange(int slot) override;
    int getSkillCooldown(int index) override;
};

// A socket on 127.0.0.1 that takes the place of the server's message port, so
// that a test can read back the exact datagrams a Game sends without threads.
class DatagramCapture {
  public:
    DatagramCapture();
    std::uint16_t port() const { return boundPort; }
    // Every datagram sent to the port so far, in order.
    std::vector<std::string> take();

  private:
    UdpSocket socket;
    UdpSocket marker;
    std::uint16_t boundPort = 0;
};

// The map of the shared resource fixture (32 by 32, cell size 1).
std::unique_ptr<bridge> makeFixtureMap();

// A Game on the fixture map with a recording view, sending to a capture.
struct GameFixture {
    static constexpr const char* kKey = "KEY20CHARACTERS12345";
    static constexpr const char* kClockReply = "ACK8ACK8";

    RecordingGameView view;
    std::unique_ptr<bridge> map = makeFixtureMap();
    MainThreadMailbox mailbox;
    DatagramCapture capture;
    Settings settings = makeSettings(capture.port());
    Game game{view, *map, settings, mailbox};

    static Settings makeSettings(std::uint16_t port);
    void login() { game.login("alice", kKey); }
    // Every client datagram so far, each with the key cut out after its letter.
    std::vector<std::string> sentWithoutKey();
};
