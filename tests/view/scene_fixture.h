#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "character_animator.h"
#include "engine/scene_test_support.h"
#include "entity_scene.h"
#include "entity_scene_view.h"
#include "game.h"
#include "main_thread_mailbox.h"
#include "minimap_cells.h"
#include "protocol/game_discarding_view.h"
#include "nexus_destruction.h"
#include "objective_indicator.h"
#include "scene_assets.h"
#include "scene_sounds.h"
#include "settings.h"
#include "voxel_scene.h"

// Every minimap call as one line: "set x y z kind" or "clear x y z".
class RecordingMinimap : public MinimapCells {
  public:
    std::vector<std::string> calls;

    void setMinimapCell(int x, int y, int z, int kind) override;
    void clearMinimapCell(int x, int y, int z) override;
};

// The view as the entity scene sees it: a projection that is easy to check by hand, the user
// "alice" and a switchable editor flag.
class FakeEntitySceneView : public EntitySceneView {
  public:
    std::string userName = "alice";
    bool editorOn = false;

    // (100 + 10 x, 200 + 10 y + z, 0), unless a real projection is given.
    std::function<engine::vec3(const engine::vec3&)> projection;
    engine::vec3 worldToScreen(const engine::vec3& point) override;
    std::string localUserName() override { return userName; }
    bool isEditorOn() override { return editorOn; }
};

// Hands the game's scene calls to the scene classes and drops the rest.
class SceneGameView : public DiscardingGameView {
  public:
    VoxelScene* voxels = nullptr;
    ObjectiveIndicator* indicator = nullptr;
    NexusDestruction* destruction = nullptr;

    void endMatch(int winnerTeam, std::string text) override;
    void queueVoxel(const VoxelRecord& record, const Vec3i& cell) override { voxels->queueVoxel(record, cell); }
    void removeVoxel(const Vec3i& cell) override { voxels->removeVoxel(cell); }
    void setOwnTeamTargets(bool ownTeam) override { indicator->setOwnTeamTargets(ownTeam); }
};

// The scene classes of a match over the real game state and the shipped resource tables
// (32 by 32 cells of size 1), on the headless engine with the small scene data folder.
struct SceneWorld {
    explicit SceneWorld(const Settings& settings = {});

    std::unique_ptr<bridge> map;
    MainThreadMailbox mailbox;
    SceneGameView gameView;
    Game game;
    SceneAssets assets;
    RecordingMinimap minimap;
    FakeEntitySceneView view;
    SceneSounds sounds;
    CharacterAnimator animator;
    EntityScene entities;
    VoxelScene voxels;
    ObjectiveIndicator indicator;
    NexusDestruction destruction;

    // One frame of the scene: the mailbox, the queue, the entities, the indicator, then the engine's frame
    // (which runs the deferred deletions).
    void frame(int ms = 16);
};

class SceneWorldTest : public SceneTest {
  protected:
    static std::string sceneData() { return std::string(BRACKWATER_FIXTURES_DIR) + "/scene"; }

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<SceneWorld> world;
};

// A character state text in the server's layout: position in cells, facing, aim, the moving
// flag, state letter, action text, model, "max/current/" stats and scale.
std::string characterState(const std::string& name, int team, float x, float y, float z, int facing = 0,
                           const std::string& letter = "x", const std::string& action = "x",
                           const std::string& model = "anime01", bool moving = false, int aim = -1,
                           const std::string& stats = "100/100/100/80/100/40/", float scale = 1.0f);
// A tower (kind 3), nexus (6) or tower core (4) with health current of 100.
std::string buildingState(const std::string& name, int team, int kind, float x, float y, float z, int health,
                          const std::string& model = "none");
// A projectile (kind 2) at a point, with its effect model and volley size.
std::string shotState(const std::string& name, int team, float x, float y, float z, const std::string& model,
                      int volley, int heading = 90);
