// The match scenario builder, checked by what a real Game makes of its datagrams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "entity_type.h"
#include "game.h"
#include "map_folder.h"
#include "match_datagrams.h"
#include "match_scenario.h"
#include "tests/protocol/game_discarding_view.h"

namespace {

using ::testing::ElementsAre;

const std::string kResources = std::string(BRACKWATER_SOURCE_DIR) + "/res";

// Writes down the HUD calls a Game makes as lines of text, so that a test can compare the whole
// sequence at once. Calls not overridden here go to the base view and leave no line.
class HudRecordingView : public DiscardingGameView {
  public:
    void setSkillCooldowns(std::vector<int> values) override { calls.push_back("cooldowns " + join(values)); }
    void setSkillCharges(std::map<int, int> charges) override {
        // Flattened to skill, charge, skill, charge in ascending order of skill, so {0: 2, 2: 1}
        // reads "0,2,2,1".
        std::vector<int> flat;
        for (const auto& [skill, charge] : charges) {
            flat.insert(flat.end(), {skill, charge});
        }
        calls.push_back("charges " + join(flat));
    }
    void receiveChatMessage(int id, int team, std::string sender, std::string text, int channel,
                            int key) override {
        // The text is kept as Game hands it over, which is still Base64.
        calls.push_back("chat " + join({id, team}) + " " + sender + " " + text + " " + join({channel, key}));
    }
    void setTeamScores(std::string first, std::string second) override {
        calls.push_back("scores " + first + " " + second);
    }
    void setScoreboard(std::vector<ScoreboardRow> rows) override {
        // One line per row, so an empty scoreboard leaves no trace.
        for (const ScoreboardRow& row : rows) {
            calls.push_back("row " + row.name + " " + std::to_string(row.team) + " " + row.kills + " " +
                            row.deaths + " " + row.score);
        }
    }
    void serverEquipSkill(int slot, int color, int amount, int range, int type) override {
        calls.push_back("equip " + join({slot, color, amount, range, type}));
    }
    void setGameTime(int milliseconds) override { calls.push_back("time " + std::to_string(milliseconds)); }
    void setLoadingDone() override { calls.push_back("loaded"); }
    void endMatch(int winner, std::string text) override {
        calls.push_back("end " + std::to_string(winner) + " " + text);
    }

    // In order of arrival. The tests match the list exactly, so an extra or misplaced HUD call
    // fails them too.
    std::vector<std::string> calls;

  private:
    static std::string join(const std::vector<int>& values) {
        std::string text;
        for (const int value : values) {
            text += (text.empty() ? "" : ",") + std::to_string(value);
        }
        return text;
    }
};

// Gives each test a Game of its own, logged in as alice, with a recording view. The tests pass
// datagrams straight to serverInput() rather than through a server.
class MatchScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The width and depth match those the harbour folder is opened with in the first test, so
        // the layers can be compared as they are.
        map = bridge::create(32, 32, 1, kResources, error);
        // A fatal failure here leaves SetUp before the map is dereferenced, and the test body is
        // then skipped.
        ASSERT_NE(map, nullptr) << error;
        Settings settings;
        settings.gameHost = "127.0.0.1";
        game = std::make_unique<Game>(view, *map, settings, mailbox);
        game->login("alice", "KEY0123456789ABC");
    }

    HudRecordingView view;
    std::unique_ptr<bridge> map;
    MainThreadMailbox mailbox;
    // Built from the view, map and mailbox above and declared after them, so that it is destroyed
    // first.
    std::unique_ptr<Game> game;
};

// Plays the burst into a Game and compares the layers of its map with those read from the folder
// directly. A wrong cell order, a lost message or a cut one would show up as a difference.
TEST_F(MatchScenarioTest, TheMapBurstRebuildsTheMapFolderInDatagramsBelowTheLimit) {
    std::string error;
    const std::vector<std::string> burst = MatchDatagrams::mapBurst(kResources, "harbour", 32, 32, error);
    ASSERT_FALSE(burst.empty()) << error;
    size_t messages = 0;
    for (const std::string& datagram : burst) {
        EXPECT_LT(datagram.size(), MatchDatagrams::kMaxBurstBytes);
        // Each message ends in one "*", so counting them counts messages across all datagrams.
        messages += static_cast<size_t>(std::count(datagram.begin(), datagram.end(), '*'));
        game->serverInput(datagram);
    }
    // This count and the two marker counts depend on the contents of the harbour folder, so
    // editing that map means updating them.
    EXPECT_EQ(messages, 2364u);
    EXPECT_EQ(view.towerMarkers.size(), 6u);
    EXPECT_EQ(view.coreMarkers.size(), 2u);

    std::vector<std::string> layers;
    const auto folder = MapFolder::open(kResources, "harbour", 32, 32, error);
    ASSERT_TRUE(folder && folder->loadMapFromFile(layers, bridge::kMaxLayers, error)) << error;
    EXPECT_EQ(map->getLayers(), layers);
}

// Builds a match with every kind of entity and plays its steps into a Game in order. The frames
// run from 300 to 1500 every 50 ms, and the datagrams sent at 300, 1000 and 1500 fall on frames,
// so those moments have two steps each.
TEST_F(MatchScenarioTest, FramesNameEveryEntityAlongItsPathAndEndProjectilesOnce) {
    MatchScenario match("KEY0123456789ABC");
    match.player("alice", 1)
        .send(300, MatchDatagrams::loadingDone())
        .character("alice", 1, "anime01", {{300, {2, 1, 2}}, {1300, {12, 1, 2}}})
        .character("bob", 2, "anime02", {{0, {20, 1, 20}}})
        .tower("towerA", 1, {5, 1, 5})
        .core("coreA", 1, {5, 2, 5}, "towerA")
        .nexus("nexusB", 2, {25, 1, 25})
        .projectile("shot1", 2, 400, 700, {20, 2, 20}, 90)
        .frames(300, 1500, 50)
        .send(1000, MatchDatagrams::clock(65000))
        .send(1500, MatchDatagrams::end(1, "nexusB"))
        .closeAt(1550);
    const GameServerScenario scenario = match.build();
    EXPECT_EQ(scenario.player, "alice");
    EXPECT_TRUE(scenario.echoChat);
    ASSERT_FALSE(scenario.steps.empty());
    // The close is 50 ms after the last frame, so it sorts behind everything else.
    EXPECT_EQ(scenario.steps.back().action, GameServerScenario::Step::Action::close);
    EXPECT_EQ(scenario.steps.back().at.count(), 1550);

    std::vector<int> shotFlying;
    std::vector<int> shotEnded;
    int previous = -1;
    for (const GameServerScenario::Step& step : scenario.steps) {
        const int at = static_cast<int>(step.at.count());
        // Equal times are allowed, since a sent datagram and a frame may share a moment.
        ASSERT_GE(at, previous);
        previous = at;
        // A close step has no datagram to play.
        if (step.action != GameServerScenario::Step::Action::send) {
            continue;
        }
        // The leading "x" and the closing dot pin the whole message head: name shot1, team 2, kind
        // 2.
        if (step.datagram.find("xshot1_2_2_.") != std::string::npos) {
            shotFlying.push_back(at);
        }
        if (step.datagram.find("ashot1*") != std::string::npos) {
            shotEnded.push_back(at);
        }
        game->serverInput(step.datagram);
        if (at == 800) {
            // 800 is halfway through the walk from 300 to 1300, so x is 2 + 10 * 0.5 = 7.
            EXPECT_FLOAT_EQ(game->findEntity("alice")->getPosition().x, 7.0f) << "not halfway along its path";
        }
        // Checked after every datagram in the frame range, not just after the frames: one that
        // left out a character would park it until the next frame. Both walk at y = 1, so a height
        // of 100 or more can only mean parked.
        if (step.at.count() >= 300 && step.at.count() <= 1500) {
            for (const char* character : {"alice", "bob"}) {
                ASSERT_NE(game->findEntity(character), nullptr) << step.at.count();
                EXPECT_LT(game->findEntity(character)->getPosition().y, 100.0f) << character << " parked";
            }
        }
    }
    // The flight includes its first moment and excludes its last: six frames name the shot, and
    // the frame at 700 carries its end instead.
    EXPECT_THAT(shotFlying, ElementsAre(400, 450, 500, 550, 600, 650));
    EXPECT_THAT(shotEnded, ElementsAre(700));
    EXPECT_THAT(view.calls, ElementsAre("loaded", "time 65000", "end 1 nexusB"));

    // By the last frame alice has stood at her final waypoint since 1300, and the others are where
    // they were placed. The shot is left out because it ended at 700.
    const struct {
        const char* name;
        int kind;
        Vec3f position;
    } placed[] = {{"alice", kCharacter, {12, 1, 2}},
                  {"bob", kCharacter, {20, 1, 20}},
                  {"towerA", kTower, {5, 1, 5}},
                  {"coreA", kTowerCore, {5, 2, 5}},
                  {"nexusB", kNexus, {25, 1, 25}}};
    for (const auto& entity : placed) {
        SCOPED_TRACE(entity.name);
        const EntityClient* found = game->findEntity(entity.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getType(), entity.kind);
        EXPECT_FLOAT_EQ(found->getPosition().x, entity.position.x);
        EXPECT_FLOAT_EQ(found->getPosition().y, entity.position.y);
        EXPECT_FLOAT_EQ(found->getPosition().z, entity.position.z);
    }
}

// Sends the output of the HUD builders through Game's own reader and expects the same values back
// in the same order. The seven datagrams make nine lines, because the scores datagram yields the
// team scores and then a line for each of its two rows.
TEST_F(MatchScenarioTest, TheHudDatagramsReadAsTheyWereMeant) {
    for (const std::string& datagram :
         {MatchDatagrams::clock(65000),
          MatchDatagrams::scores("3", "1", {{"alice", 1, "2", "0", "150"}, {"bob", 2, "0", "2", "20"}}),
          MatchDatagrams::cooldowns({1000, 0, 2500}), MatchDatagrams::charges({{0, 2}, {2, 1}}),
          MatchDatagrams::equip(1, 2, 3, 1, 4), MatchDatagrams::chat(7, 2, "bob", "aGk=", 2, 1001),
          MatchDatagrams::end(2, "nexusA")}) {
        game->serverInput(datagram);
    }
    EXPECT_THAT(view.calls, ElementsAre("time 65000", "scores 3 1", "row alice 1 2 0 150", "row bob 2 0 2 20",
                                        "cooldowns 1000,0,2500", "charges 0,2,2,1", "equip 1,2,3,1,4",
                                        "chat 7,2 bob aGk= 2,1001", "end 2 nexusA"));
}

}  // namespace
