/*
 * Builds the match scene that the view tests share and writes the state texts they feed it. The
 * world's constructor wires game, entities, voxels and indicator together over the shipped map,
 * and its frame step carries received data through them in a fixed order before the engine's own
 * frame. The text builders put their fields in the order of the server's layout, so a test can
 * name just the values it cares about.
 */
#include "scene_fixture.h"

#include <sstream>
#include <stdexcept>

#include "engine/node_reference.h"
#include "entity_type.h"

namespace {

// Throws instead of using an ASSERT, since it returns a value and runs inside a member
// initialiser, where a fatal assertion cannot return.
std::unique_ptr<bridge> makeShippedMap() {
    std::string error;
    std::unique_ptr<bridge> map = bridge::create(32, 32, 1, BRACKWATER_SOURCE_DIR "/res", error);
    if (!map) {
        throw std::runtime_error("shipped map: " + error);
    }
    return map;
}

// Decimal tenths of a cell, as the server sends positions.
std::string tenths(float cells) {
    // The stream's default format drops trailing zeros, so -2.5 becomes "-25" and 4 becomes "40".
    std::ostringstream text;
    text << cells * 10.0f;
    return text.str();
}

// Ends with a separator so the caller can append the next field directly: (-4, 1, -4) gives
// "-40_10_-40_".
std::string point(float x, float y, float z) {
    return tenths(x) + "_" + tenths(y) + "_" + tenths(z) + "_";
}

}  // namespace

void RecordingMinimap::setMinimapCell(int x, int y, int z, int kind) {
    calls.push_back("set " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
                    std::to_string(kind));
}

void RecordingMinimap::clearMinimapCell(int x, int y, int z) {
    calls.push_back("clear " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
}

// By the built-in formula the point (2, 3, 1) lands at (120, 231, 0).
engine::vec3 FakeEntitySceneView::worldToScreen(const engine::vec3& point) {
    if (projection) {
        return projection(point);
    }
    return {100.0f + 10.0f * point.x, 200.0f + 10.0f * point.y + point.z, 0.0f};
}

void SceneGameView::endMatch(int, std::string text) {
    destruction->setEndEntityName(std::move(text));
}

SceneWorld::SceneWorld(const Settings& settings)
    : map(makeShippedMap()),
      game(gameView, *map, settings, mailbox),
      animator(game, *map, sounds, view),
      entities(game, *map, assets, sounds, animator, view),
      voxels(*map, game, assets, minimap),
      indicator(game, *map, entities, engine::NodeReference::create("turret_indicator_8.node"),
                engine::NodeReference::create("turret_indicator_arrow.node")),
      destruction(game, *map, assets, entities) {
    // The game already holds a reference to gameView, but its targets are built after the game, so
    // they can only be connected here. Until then a scene call from the game would go through a
    // null pointer.
    gameView.voxels = &voxels;
    gameView.indicator = &indicator;
    gameView.destruction = &destruction;
}

void SceneWorld::frame(int ms) {
    mailbox.drain();
    voxels.drainQueue();
    destruction.updateNexusDestroy();
    entities.syncEntities(ms);
    indicator.updateTargetIndicator();
    engine::testing::stepFrame(ms / 1000.0);
}

void SceneWorldTest::SetUp() {
    SceneTest::SetUp();
    engine::DataFolder::setRoot(sceneData());
    ASSERT_TRUE(engine::testing::startHeadless(sceneData()));
    // Comes after the engine's start because the world's constructor already creates nodes from
    // files in the data folder.
    world = std::make_unique<SceneWorld>();
}

void SceneWorldTest::TearDown() {
    // The world is destroyed before the base teardown, so its scene objects are gone by the time
    // that runs.
    world.reset();
    SceneTest::TearDown();
}

// With the defaults, alice of team 1 at (-4, 1, -4) becomes
// "xalice_1_1_.-40_10_-40_0_-1_0_0_0_false_x_x_anime01_1_100/100/100/80/100/40/_*".
std::string characterState(const std::string& name, int team, float x, float y, float z, int facing,
                           const std::string& letter, const std::string& action, const std::string& model,
                           bool moving, int aim, const std::string& stats, float scale) {
    std::ostringstream size;
    size << scale;
    return "x" + name + "_" + std::to_string(team) + "_1_." + point(x, y, z) + std::to_string(facing) + "_" +
           std::to_string(aim) + "_0_0_0_" + (moving ? "true" : "false") + "_" + letter + "_" + action + "_" +
           model + "_" + size.str() + "_" + stats + "_*";
}

std::string buildingState(const std::string& name, int team, int kind, float x, float y, float z, int health,
                          const std::string& model) {
    const std::string stats = "0/0/100/" + std::to_string(health) + "/";
    std::string fields = point(x, y, z);
    // The field between position and model depends on the kind: a tower has a flag, a core has a
    // name, and other kinds go straight on to the model. Leaving it out would shift every later
    // field by one.
    if (kind == kTower) {
        fields += "false_";
    } else if (kind == kTowerCore) {
        fields += "none_";
    }
    return "x" + name + "_" + std::to_string(team) + "_" + std::to_string(kind) + "_." + fields + model + "_1_" +
           stats + "_*";
}

std::string shotState(const std::string& name, int team, float x, float y, float z, const std::string& model,
                      int volley, int heading) {
    return "x" + name + "_" + std::to_string(team) + "_2_." + point(x, y, z) + "0_0_false_false_false_" +
           std::to_string(heading) + "_0_2000_" + model + "_1_0_false_" + std::to_string(volley) + "_*";
}
