/*
 * Lets tests run a Game without a scene or a server. RecordingGameView turns calls into lines of
 * text that a test can compare, DatagramCapture receives on a loopback port what the game sends,
 * and GameFixture joins both with a map from the resource fixtures. The port must be known before
 * the game is built, as makeSettings() writes it into the settings the game is given.
 */
#include "game_support.h"

#include <stdexcept>

namespace {

// On a little-endian machine this number lies in memory as the bytes 7f 00 00 01.
constexpr std::uint32_t kLoopback = 0x0100007f;  // 127.0.0.1 in network byte order
// take() stops at this text, so no tested message may consist of exactly these characters.
constexpr std::string_view kEndMarker = "#end of capture#";

std::string joined(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        // A comma goes before every value but the first: 10, -2 and 7 give [10,-2,7], and no
        // values give [].
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return "[" + text + "]";
}

}  // namespace

void RecordingGameView::setSkillCooldowns(std::vector<int> cooldowns) {
    calls.push_back("cooldowns " + joined(cooldowns));
}

void RecordingGameView::setSkillCharges(std::map<int, int> charges) {
    std::string text;
    // A std::map runs in key order, so the line does not depend on the order in which the pairs
    // arrived.
    for (const auto& [key, value] : charges) {
        text += (text.empty() ? "" : ",") + std::to_string(key) + ":" + std::to_string(value);
    }
    calls.push_back("charges {" + text + "}");
}

void RecordingGameView::receiveChatMessage(int id, int senderTeam, std::string senderName,
                                           std::string base64Text, int channel, int key) {
    calls.push_back("chat " + std::to_string(id) + " " + std::to_string(senderTeam) + " " + senderName + " " +
                    base64Text + " " + std::to_string(channel) + " " + std::to_string(key));
}

void RecordingGameView::setTeamScores(std::string first, std::string second) {
    calls.push_back("scores <" + first + "> <" + second + ">");
}

void RecordingGameView::setScoreboard(std::vector<ScoreboardRow> rows) {
    std::string text;
    for (const ScoreboardRow& row : rows) {
        // The blank leads each row, so a board without rows leaves the bare word scoreboard.
        text += " " + row.name + "/" + std::to_string(row.team) + "/" + row.kills + "/" + row.deaths + "/" +
                row.score;
    }
    calls.push_back("scoreboard" + text);
}

void RecordingGameView::serverEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex,
                                         int typeIndex) {
    calls.push_back("equip " + std::to_string(slot) + " " + std::to_string(colorIndex) + " " +
                    std::to_string(amountIndex) + " " + std::to_string(rangeIndex) + " " +
                    std::to_string(typeIndex));
}

void RecordingGameView::setGameTime(int milliseconds) {
    calls.push_back("time " + std::to_string(milliseconds));
}

void RecordingGameView::setLoadingDone() {
    calls.push_back("loading done");
}

void RecordingGameView::endMatch(int winnerTeam, std::string text) {
    calls.push_back("end " + std::to_string(winnerTeam) + " <" + text + ">");
}

void RecordingGameView::queueVoxel(const VoxelRecord& record, const Vec3i& cell) {
    calls.push_back("queue " + record.encode() + " " + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                    "," + std::to_string(cell.z));
}

void RecordingGameView::removeVoxel(const Vec3i& cell) {
    calls.push_back("remove " + std::to_string(cell.x) + "," + std::to_string(cell.y) + "," +
                    std::to_string(cell.z));
}

void RecordingGameView::setOwnTeamTargets(bool ownTeam) {
    calls.push_back(ownTeam ? "targets own" : "targets enemy");
}

int RecordingGameView::getSkillRange(int slot) {
    return slot * 3;
}

int RecordingGameView::getSkillCooldown(int index) {
    return 100 + index;
}

DatagramCapture::DatagramCapture() {
    // Port 0 lets the system choose a free one, which is then read back from the bound socket, so
    // tests running side by side do not compete for a fixed port.
    if (socket.open().failed() || socket.bind({kLoopback, 0}).failed() || marker.open().failed()) {
        throw std::runtime_error("cannot open a capture socket on 127.0.0.1");
    }
    boundPort = socket.localEndpoint()->port;
}

std::vector<std::string> DatagramCapture::take() {
    // Loopback delivers at once, so a marker sent now arrives after every earlier datagram.
    marker.sendTo(kEndMarker, {kLoopback, boundPort});
    std::vector<std::string> datagrams;
    // Larger than the biggest UDP payload over IPv4, 65507 bytes, so a datagram is not cut.
    std::vector<char> buffer(65536);
    // Ends at the marker, or with an exception at a result that is not a datagram.
    while (true) {
        const UdpSocket::Received received = socket.receiveFrom(buffer);
        if (received.status != UdpSocket::Received::Status::Datagram) {
            throw std::runtime_error("capture receive failed: " + received.error.text);
        }
        std::string bytes(buffer.data(), received.size);
        if (bytes == kEndMarker) {
            return datagrams;
        }
        datagrams.push_back(std::move(bytes));
    }
}

std::unique_ptr<bridge> makeFixtureMap() {
    std::string error;
    std::unique_ptr<bridge> map = bridge::create(32, 32, 1, BRACKWATER_FIXTURES_DIR "/res", error);
    if (!map) {
        throw std::runtime_error("fixture map: " + error);
    }
    return map;
}

Settings GameFixture::makeSettings(std::uint16_t port) {
    Settings settings;
    settings.gameHost = "127.0.0.1";
    settings.gamePort = port;
    settings.clockReply = kClockReply;
    return settings;
}

std::vector<std::string> GameFixture::sentWithoutKey() {
    const std::string key = kKey;
    std::vector<std::string> datagrams = capture.take();
    for (std::string& datagram : datagrams) {
        // Position 1 follows the message letter. Messages sent without a key, such as jSGk=, do
        // not match and stay whole; an empty datagram would make compare() throw.
        if (datagram.compare(1, key.size(), key) == 0) {
            datagram.erase(1, key.size());
        }
    }
    return datagrams;
}
