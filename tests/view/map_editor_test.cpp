/*
 * Drives a MapEditor against a real Game connection and a local server peer, and judges it mostly
 * by the build messages that arrive there. Scripted frames pass through run(), which arms
 * placement on a release and hands the hit node and point to the editor; newBuilds() then collects
 * what was sent since its last call. The fixture's view owns the turret and nexus marker lists
 * that the editor snaps deletes to, and CellNodes supplies the voxel nodes. Further tests cover
 * the previews, the mirror table, the account gate and the skill editor callbacks.
 */
#include "map_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bridge.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/scene_test_support.h"
#include "engine/widget_check_box.h"
#include "engine/widget_slider.h"
#include "engine/world.h"
#include "engine/world_intersection.h"
#include "game.h"
#include "game_server_peer.h"
#include "main_thread_mailbox.h"
#include "protocol/game_discarding_view.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;

constexpr const char* kKey = "KEY20CHARACTERS12345";

// Voxel nodes the test puts on cells, as the voxel scene would show them.
class CellNodes : public EditorVoxelScene {
  public:
    explicit CellNodes(const bridge& map) : map(map) {}
    engine::NodePtr getVoxelNode(const VoxelRecord&, bool preview) override {
        previews += preview ? 1 : 0;
        return engine::ObjectMeshStatic::create("00_cube.mesh");
    }
    // A lookup only: a cell that at() has not been asked for yields a null node, and none is made
    // for it here.
    engine::NodePtr getVoxelNodeAt(const Vec3i& cell) override {
        const auto found = nodes.find(key(cell));
        return found != nodes.end() ? found->second : engine::NodePtr();
    }
    // The cell's voxel node, made on first use at the cell's centre.
    engine::NodePtr at(const Vec3i& cell) {
        engine::NodePtr& node = nodes[key(cell)];
        if (!node) {
            node = engine::ObjectMeshStatic::create("00_cube.mesh");
            // A scale of 10 makes the cube one cell wide, the same measure the preview tests use
            // for footprints.
            node->setScale(engine::vec3(10.0f));
            const Vec3f centre = map.gridToWorld(cell);
            // The map has its height in y and the engine in z, so the last two coordinates swap.
            // centreOf() makes the same swap, and the two must agree for a node and a point to
            // mean the same cell.
            node->setWorldPosition({centre.x, centre.z, centre.y});
        }
        return node;
    }
    int previews = 0;

  private:
    static std::tuple<int, int, int> key(const Vec3i& cell) { return {cell.x, cell.y, cell.z}; }
    const bridge& map;
    std::map<std::tuple<int, int, int>, engine::NodePtr> nodes;
};

// Encodes as 00101000: the third digit is tx1 and the fifth is the material.
VoxelRecord solidBrush() {
    VoxelRecord brush;
    brush.tx1 = 1;
    brush.material = 1;
    return brush;
}

// Material 4 stands for a turret and 5 for a nexus in these tests, and a turret's rotation digit
// carries its team. So markerBrush(4, 2) encodes as 02004000.
VoxelRecord markerBrush(int material, int rotation) {
    VoxelRecord brush;
    brush.material = material;
    brush.rotation = rotation;
    return brush;
}

// One frame of the editor: the cell under the cursor, what the ray hit there, the cursor and
// the keys.
struct Frame {
    // A canvas hit hands the editor its own canvas node, a voxel hit the node that CellNodes keeps
    // for the cell.
    enum class Hit { canvas, voxel };
    Vec3i cell;
    Hit hit = Hit::canvas;
    int cursorX = 0;
    // Frames default to a held button, so consecutive entries form a drag until one of them sets
    // this to false.
    bool down = true;
    bool rapid = false;
    bool mirror = false;
};

// Holds one live editor session per test. The editor is built on the view's marker lists
// themselves, so a test can fill them after construction and the next frame sees the change.
class MapEditorTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
        std::string error;
        map = bridge::create(32, 32, 1, std::string(BRACKWATER_FIXTURES_DIR) + "/res", error);
        ASSERT_TRUE(map) << error;
        std::optional<GameServerScenario> scenario =
            GameServerScenario::parse(std::string("key ") + kKey, error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<GameServerPeer>(*scenario);
        ASSERT_TRUE(server->start(error)) << error;
        Settings settings;
        settings.gameHost = "127.0.0.1";
        // The port is read from the running peer, so the server has to be started before the
        // game's settings are filled in.
        settings.gamePort = server->messagePort();
        game = std::make_unique<Game>(view, *map, settings, mailbox);
        game->login("alice", kKey);
        game->startConnection();
        // Waits until the login has arrived, so that builds sent by a test follow a connection the
        // server already knows.
        ASSERT_TRUE(server->waitForKeys(1, 2000ms));
        cells = std::make_unique<CellNodes>(*map);
        editor = std::make_unique<MapEditor>(*map, *game, *cells, view.towerMarkers, view.coreMarkers,
                                             engine::MaterialPtr());
        editor->initCanvas();
    }
    void TearDown() override {
        // The editor was constructed with the game and goes first; the game is closed before the
        // server it talks to.
        editor.reset();
        game.reset();
        server.reset();
        SceneTest::TearDown();
    }

    // Cell centre in engine axes, with the height last.
    Vec3f centreOf(const Vec3i& cell) const {
        const Vec3f c = map->gridToWorld(cell);
        return {c.x, c.z, c.y};
    }

    // What the view's input step does with a frame.
    void run(const Frame& frame) {
        // A release is what rearms placement: it ends the drag, and with it the lock on one layer
        // and the limit of one marker per click.
        if (!frame.down) {
            editor->armPlacement();
        }
        const bool deleting = editor->brush().isEmpty();
        const engine::NodePtr hit =
            frame.hit == Frame::Hit::voxel ? cells->at(frame.cell) : engine::NodePtr(editor->canvas());
        const engine::vec3 position = hit->getWorldPosition();
        // A delete points at the hit node's own position, while a build points at the centre of
        // the cell to fill. The delete brush is recognised by its empty record, so the brush has
        // to be set before the frame runs.
        const Vec3f point = deleting ? Vec3f{position.x, position.y, position.z} : centreOf(frame.cell);
        editor->updateBuildIndicator(point, hit, {{frame.cursorX, 0}, frame.down, frame.rapid, frame.mirror});
    }

    // The builds that reached the server since the last call. A closing build marks the end, so
    // that nothing sent before it can still be on its way.
    std::vector<std::string> newBuilds() {
        // Material 9 with rotation 9 at height 30 appears in no scenario, so the closing build
        // cannot be mistaken for an expected one. It goes straight through the game and leaves the
        // editor's drag state untouched.
        const VoxelRecord end = markerBrush(9, 9);
        game->sendBuild({0.5f, 30.5f, 0.5f}, end, false);
        // The grid is centred on the world origin: on a map 32 cells wide, x 0.5 falls in cell 16,
        // and height 30.5 in layer 30.
        const std::string closing = "16_30_16_" + end.encode() + "_0";
        const std::string closingDatagram = "b" + std::string(kKey) + closing;
        // The closing text is the same on each call, so the wait counts its occurrences. Waiting
        // for one match would succeed at once on the second call, with that call's builds possibly
        // still under way.
        ++closings;
        EXPECT_TRUE(server->waitFor(
            [&](const GameServerPeer::Records& records) {
                return std::count_if(records.begin(), records.end(), [&](const auto& record) {
                           return record.bytes == closingDatagram;
                       }) == closings;
            },
            2000ms));
        std::vector<std::string> all = server->payloads('b');
        EXPECT_EQ(all.back(), closing);
        // Leaves out the closing build at the end, and what earlier calls have already returned.
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end() - 1);
        // Counts the closing build too, so the next call starts right after it.
        seen = all.size();
        return fresh;
    }

    DiscardingGameView view;
    std::unique_ptr<bridge> map;
    MainThreadMailbox mailbox;
    std::unique_ptr<GameServerPeer> server;
    std::unique_ptr<Game> game;
    std::unique_ptr<CellNodes> cells;
    std::unique_ptr<MapEditor> editor;
    // Number of build payloads already handed out or skipped by newBuilds().
    std::size_t seen = 0;
    // Number of closing builds sent so far, which must equal the number received before the
    // payloads are read.
    std::ptrdiff_t closings = 0;
};

// Deletes snap before they mirror. Pointing at 11,1,10 lies in the plus around the turret at
// 10,2,10, so the delete goes to 10_2_10; its mirror image is 31-10 in x and z with the height
// kept, 21_2_21. Mirroring the pointed-at cell first would give 20_1_21, where no marker stands.
TEST_F(MapEditorTest, ScriptedFramesSendTheBuildsAPlayerMeant) {
    using Hit = Frame::Hit;
    // A default record is empty, which makes it the delete brush; it is sent as 00000000.
    const VoxelRecord none;
    // Builds are listed as x_y_z_record_flag, the flag being 1 for deletes and 0 otherwise. In the
    // first row, column 3 is sent once although two frames touch it, 4 follows, 5 is dropped
    // because the drag is held to layer 0, and 6 is sent. The release allows 6_0_3 again, and the
    // next one allows 6_1_3. Rapid delete lifts the layer lock, so 4_0_3 and 4_1_3 both go out in
    // one drag.
    const struct Scenario {
        const char* name;
        VoxelRecord brush;
        std::vector<BuildMarker> towers;
        std::vector<BuildMarker> cores;
        std::vector<Frame> frames;
        std::vector<std::string> builds;
    } scenarios[] = {
        {"drag painting: one build per column of the layer, another layer only after a release",
         solidBrush(),
         {},
         {},
         {{{3, 0, 3}, Hit::canvas, 10},
          {{3, 0, 3}, Hit::canvas, 11},
          {{4, 0, 3}, Hit::canvas, 12},
          {{5, 1, 3}, Hit::canvas, 13},
          {{6, 0, 3}, Hit::canvas, 14},
          {{6, 0, 3}, Hit::canvas, 14, false},
          {{6, 0, 3}, Hit::canvas, 14},
          {{6, 1, 3}, Hit::canvas, 14, false},
          {{6, 1, 3}, Hit::canvas, 14}},
         {"3_0_3_00101000_0", "4_0_3_00101000_0", "6_0_3_00101000_0", "6_0_3_00101000_0",
          "6_1_3_00101000_0"}},
        {"a marker brush places one per click",
         markerBrush(4, 2),
         {},
         {},
         {{{3, 0, 3}, Hit::canvas, 1},
          {{4, 0, 3}, Hit::canvas, 2},
          {{5, 0, 3}, Hit::canvas, 3},
          {{5, 0, 3}, Hit::canvas, 3, false},
          {{5, 0, 3}, Hit::canvas, 3}},
         {"3_0_3_02004000_0", "5_0_3_02004000_0"}},
        {"rapid delete empties every voxel passed, across layers",
         none,
         {},
         {},
         {{{3, 0, 3}, Hit::voxel, 1, true, true},
          {{3, 0, 3}, Hit::voxel, 2, true, true},
          {{4, 0, 3}, Hit::voxel, 3, true, true},
          {{4, 1, 3}, Hit::voxel, 4, true, true}},
         {"3_0_3_00000000_1", "4_0_3_00000000_1", "4_1_3_00000000_1"}},
        {"without rapid delete another layer waits for a release",
         none,
         {},
         {},
         {{{3, 0, 3}, Hit::voxel, 1}, {{4, 1, 3}, Hit::voxel, 2}, {{5, 0, 3}, Hit::voxel, 3}},
         {"3_0_3_00000000_1", "5_0_3_00000000_1"}},
        {"the delete brush over the canvas sends nothing",
         none,
         {},
         {},
         {{{16, 0, 16}, Hit::canvas, 1}, {{16, 0, 16}, Hit::canvas, 1, false}, {{16, 0, 16}, Hit::canvas, 1}},
         {}},
        {"a turret's plus-shaped column of five, four layers deep, deletes the turret",
         none,
         {{{10, 2, 10}, 2}},
         {},
         {{{10, 2, 10}, Hit::voxel},
          {{10, 2, 10}, Hit::voxel, 0, false},
          {{11, 1, 10}, Hit::voxel},
          {{11, 1, 10}, Hit::voxel, 0, false},
          {{10, 0, 9}, Hit::voxel},
          {{10, 0, 9}, Hit::voxel, 0, false},
          {{9, 2, 10}, Hit::voxel},
          {{9, 2, 10}, Hit::voxel, 0, false},
          {{10, 1, 11}, Hit::voxel},
          {{10, 1, 11}, Hit::voxel, 0, false},
          // Just outside: a corner of the square, two columns off, the layer above.
          {{11, 2, 11}, Hit::voxel},
          {{11, 2, 11}, Hit::voxel, 0, false},
          {{12, 2, 10}, Hit::voxel},
          {{12, 2, 10}, Hit::voxel, 0, false},
          {{10, 3, 10}, Hit::voxel}},
         {"10_2_10_00000000_1", "10_2_10_00000000_1", "10_2_10_00000000_1", "10_2_10_00000000_1",
          "10_2_10_00000000_1", "11_2_11_00000000_1", "12_2_10_00000000_1", "10_3_10_00000000_1"}},
        {"a nexus and the cell below it delete the nexus, the nexus wins over a turret",
         none,
         {{{20, 1, 20}, 1}},
         {{{20, 1, 20}, 2}},
         {{{20, 1, 20}, Hit::voxel},
          {{20, 1, 20}, Hit::voxel, 0, false},
          {{20, 0, 20}, Hit::voxel},
          {{20, 0, 20}, Hit::voxel, 0, false},
          {{21, 1, 20}, Hit::voxel},
          {{21, 1, 20}, Hit::voxel, 0, false},
          {{20, 2, 20}, Hit::voxel}},
         {"20_1_20_00000000_1", "20_1_20_00000000_1", "20_1_20_00000000_1", "20_2_20_00000000_1"}},
        {"mirror sends the point-symmetric build with the mirrored rotation",
         solidBrush(),
         {},
         {},
         {{{3, 0, 5}, Hit::canvas, 1, true, false, true}},
         {"3_0_5_00101000_0", "28_0_26_01101000_0"}},
        {"a mirrored turret belongs to the other team",
         markerBrush(4, 2),
         {},
         {},
         {{{3, 0, 5}, Hit::canvas, 1, true, false, true},
          {{3, 0, 5}, Hit::canvas, 1, false},
          {{6, 0, 5}, Hit::canvas, 2, true, false, true}},
         {"3_0_5_02004000_0", "28_0_26_01004000_0", "6_0_5_02004000_0", "25_0_26_01004000_0"}},
        {"a mirrored snapped delete empties both markers' cells",
         none,
         {{{10, 2, 10}, 2}},
         {},
         {{{11, 1, 10}, Hit::voxel, 1, true, false, true}},
         {"10_2_10_00000000_1", "21_2_21_00000000_1"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A new editor per scenario keeps the drag of one from reaching into the next. The game
        // and server stay, which is why newBuilds() has to remember its position.
        editor = std::make_unique<MapEditor>(*map, *game, *cells, view.towerMarkers, view.coreMarkers,
                                             engine::MaterialPtr());
        editor->initCanvas();
        // Assigned after the editor was built, so the snapping rows also depend on the editor
        // reading the lists as they are now.
        view.towerMarkers = s.towers;
        view.coreMarkers = s.cores;
        editor->brush() = s.brush;
        for (const Frame& frame : s.frames) {
            run(frame);
        }
        EXPECT_THAT(newBuilds(), ElementsAreArray(s.builds));
        // Mirroring leaves the brush as it was.
        EXPECT_EQ(editor->brush(), s.brush);
    }
}

// The preview has to cover what a click would delete, so its size and centre follow the marker's
// footprint instead of the cell under the cursor.
TEST_F(MapEditorTest, TheDeleteBrushShowsTheFootprintItSnapsToAndParksAfterTheClick) {
    view.towerMarkers = {{{10, 2, 10}, 2}};
    view.coreMarkers = {{{20, 1, 20}, 2}};
    editor->brush() = VoxelRecord{};
    const auto previewAfter = [&](const Vec3i& cell) {
        // The button is up, so the preview moves but no delete is sent; the single build expected
        // at the end confirms this.
        run({cell, Frame::Hit::voxel, 1, false});
        return std::pair{editor->preview()->getScale(), editor->preview()->getWorldPosition()};
    };
    const Vec3f tower = centreOf({10, 2, 10});
    const Vec3f core = centreOf({20, 1, 20});
    const auto [towerScale, towerAt] = previewAfter({10, 0, 11});
    // Three cells of 10 across and four layers of 10 in height, each slightly enlarged. The cell
    // 10,0,11 is one step aside and two layers below the turret, still inside its plus.
    EXPECT_EQ(towerScale, engine::vec3(30.01f, 30.01f, 41.0f));
    // Layers 2, 1, 0 and -1 have their middle at 0.5, which is 1.5 below the marker's layer 2.
    EXPECT_EQ(towerAt, engine::vec3(tower.x, tower.y, tower.z - 1.5f));
    const auto [coreScale, coreAt] = previewAfter({20, 0, 20});
    // A nexus takes one column and two layers. Layers 1 and 0 have their middle half a cell below
    // the marker.
    EXPECT_EQ(coreScale, engine::vec3(10.01f, 10.01f, 21.0f));
    EXPECT_EQ(coreAt, engine::vec3(core.x, core.y, core.z - 0.5f));
    const auto [plainScale, plainAt] = previewAfter({4, 0, 4});
    EXPECT_EQ(plainScale, engine::vec3(10.01f));
    const Vec3f plain = centreOf({4, 0, 4});
    EXPECT_EQ(plainAt, engine::vec3(plain.x, plain.y, plain.z));

    run({{4, 0, 4}, Frame::Hit::voxel, 1, true});
    // After a click the preview waits far above the map, so it no longer covers the cell just
    // emptied.
    EXPECT_EQ(editor->preview()->getWorldPosition(), engine::vec3(0.0f, 0.0f, 999.0f));
    EXPECT_THAT(newBuilds(), ElementsAreArray({"4_0_4_00000000_1"}));
}

// Uses real intersection points, which lie on the surface of the voxel and not at a cell centre as
// in run(). The editor must resolve such a point to the empty neighbour, or a build would
// overwrite the voxel that was hit.
TEST_F(MapEditorTest, ARayOnATopFaceBuildsAboveAndOnASideFaceBeside) {
    const engine::NodePtr voxel = cells->at({5, 0, 5});
    engine::World::updateDeletions();
    const Vec3f centre = centreOf({5, 0, 5});
    // The first ray meets the face shared by 5_0_5 and 5_1_5, the second the one shared by 5_0_5
    // and 6_0_5. The brush is the one the editor starts with, whose record reads the same as
    // solidBrush().
    const struct {
        const char* name;
        engine::vec3 from, to;
        const char* build;
    } rays[] = {
        {"from above", {centre.x, centre.y, 20.0f}, {centre.x, centre.y, -20.0f}, "5_1_5_00101000_0"},
        {"from the +x side",
         {centre.x + 20.0f, centre.y, centre.z},
         {centre.x - 20.0f, centre.y, centre.z},
         "6_0_5_00101000_0"},
    };
    for (const auto& ray : rays) {
        SCOPED_TRACE(ray.name);
        const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
        const engine::ObjectPtr object = engine::World::getIntersection(ray.from, ray.to, 1, hit);
        ASSERT_TRUE(object);
        EXPECT_EQ(object, voxel);
        const engine::vec3 point = hit->getPoint();
        // The first ray builds in layer 1 and the second in layer 0. Without rearming, the second
        // would count as the same drag and be dropped for changing the layer.
        editor->armPlacement();
        editor->updateBuildIndicator({point.x, point.y, point.z}, object, {{1, 1}, true, false, false});
        EXPECT_THAT(newBuilds(), ElementsAreArray({ray.build}));
    }
}

// Markers have to follow the content of their cell. A stale one would keep redirecting deletes to
// a turret or nexus that is gone.
TEST_F(MapEditorTest, ResentAndOverwrittenMarkersLeaveOneMarkerOfWhatTheCellHolds) {
    // The same turret arrives twice, differing only in the flag, and must not be listed twice.
    game->serverInput("b10_2_10_02004000_0*b10_2_10_02004000_1*");
    EXPECT_THAT(view.towerMarkers, ElementsAreArray({BuildMarker{{10, 2, 10}, 2}}));
    // A nexus in the same cell moves the entry from the turret list to the core list. The marker
    // carries 2 although the record's rotation digit is 0.
    game->serverInput("b10_2_10_00005000_1*");
    EXPECT_TRUE(view.towerMarkers.empty());
    EXPECT_THAT(view.coreMarkers, ElementsAreArray({BuildMarker{{10, 2, 10}, 2}}));
    game->serverInput("b10_2_10_00101000_1*");
    EXPECT_TRUE(view.coreMarkers.empty());

    // A delete pointed under the old marker now empties the cell pointed at.
    editor->brush() = VoxelRecord{};
    run({{10, 1, 10}, Frame::Hit::voxel});
    EXPECT_THAT(newBuilds(), ElementsAreArray({"10_1_10_00000000_1"}));
}

// The name must equal the setting exactly, including case, and an empty setting admits nobody, not
// even an empty name.
TEST(MapEditorGate, OnlyTheConfiguredAccountMaySwitchTheEditorOn) {
    const struct {
        const char* setting;
        const char* user;
        bool allowed;
    } cases[] = {{"", "", false},         {"", "alice", false},  {"dev", "", false},
                 {"dev", "alice", false}, {"dev", "Dev", false}, {"dev", "dev", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapEditor::mayEdit(c.setting, c.user), c.allowed) << c.setting << "/" << c.user;
    }
}

// The table is indexed by shape and then by rotation. An index outside it must fall back to the
// unchanged rotation, without reading past the end of a row or of the table.
TEST_F(MapEditorTest, MirrorLookupsOutsideTheTableKeepTheRotation) {
    const std::vector<std::vector<int>>& table = editor->mirrorTable();
    ASSERT_FALSE(table.empty());
    VoxelRecord record = solidBrush();
    record.rotation = 2;
    EXPECT_EQ(editor->mirroredRotation(record), table[0][2]);
    // The row's size is the first rotation that no longer has an entry.
    record.rotation = static_cast<int>(table[0].size());
    EXPECT_EQ(editor->mirroredRotation(record), record.rotation);
    // Now the shape is out of range while the rotation is a small valid one, so the shape check is
    // tested alone.
    record.shape = static_cast<int>(table.size()) + 3;
    record.rotation = 1;
    EXPECT_EQ(editor->mirroredRotation(record), 1);
    // A nexus does not keep its rotation here even though it has no use for a fallback: 3 becomes
    // 0 and 4 becomes 1.
    EXPECT_EQ(editor->mirroredRotation(markerBrush(5, 3)), 0);
    EXPECT_EQ(editor->mirroredRotation(markerBrush(5, 4)), 1);
}

TEST_F(MapEditorTest, TheCanvasAndTheBrushStartAsTheMapDescribesThem) {
    const engine::ObjectMeshStaticPtr& canvas = editor->canvas();
    ASSERT_TRUE(canvas.isValid());
    EXPECT_EQ(canvas->getWorldScale(), engine::vec3(32.0f, 32.0f, 1.0f));
    // Rays have to hit the canvas, as it is what the cursor points at where no voxel stands.
    EXPECT_TRUE(canvas->getIntersection(0));
    EXPECT_EQ(editor->brush().tx1, editor->palette()[0]);
    EXPECT_EQ(editor->brush().tx2, editor->palette()[1]);
    EXPECT_EQ(editor->brush().material, 1);
    ASSERT_TRUE(editor->preview().isValid());
    // The preview must let rays through, or it would itself be hit in place of the voxel or canvas
    // behind it.
    EXPECT_FALSE(engine::Object::cast(editor->preview())->getIntersection(0));

    // Another brush replaces the preview; leaving the delete brush brings the saved one back.
    const engine::NodePtr first = editor->preview();
    // The saved brush is what a user returns to after deleting, so it is set before the switch to
    // the empty record.
    editor->savedBrush() = solidBrush();
    editor->brush() = VoxelRecord{};
    editor->updateBrushPreview();
    EXPECT_FALSE(editor->preview() == first);
    // Carries out pending deletions, after which the handle to the replaced preview must report
    // itself deleted.
    engine::World::updateDeletions();
    EXPECT_TRUE(first.isDeleted());
    editor->clearBrushPreview();
    EXPECT_EQ(editor->brush(), solidBrush());
    EXPECT_TRUE(editor->savedBrush().isEmpty());
    // With a solid brush active and nothing saved, a second call must not overwrite the brush with
    // the emptied saved one.
    editor->clearBrushPreview();
    EXPECT_EQ(editor->brush(), solidBrush());

    editor->brush().shape = 2;
    editor->resetBrush();
    EXPECT_EQ(editor->brush().shape, 0);
    EXPECT_EQ(editor->brush().material, 1);
}

// Calls the handlers directly with widgets of the right kind, of the wrong kind, and with none. A
// rejected sender or text must leave the stored values at their defaults.
TEST_F(MapEditorTest, SkillEditorHandlersStoreWhatTheirSenderHolds) {
    using Values = MapEditor::SkillEditorValues;
    // Check boxes carry their value as text, which the handler has to parse as a whole number;
    // "4x" and an empty text are refused.
    const auto box = [](const char* data) {
        const engine::WidgetCheckBoxPtr widget = engine::WidgetCheckBox::create({});
        widget->setData(data);
        return engine::WidgetPtr(widget);
    };
    const auto slider = [](int value) {
        const engine::WidgetSliderPtr widget = engine::WidgetSlider::create({}, -100, 100);
        widget->setValue(value);
        return engine::WidgetPtr(widget);
    };
    using Handler = void (MapEditor::*)(const engine::WidgetPtr&);
    // Fields not named in an expectation keep their defaults, so comparing all seven also shows
    // that a handler changed no field but its own. Two sliders are not stored as they stand: angle
    // -5 becomes 999, and position 10 becomes 1.5.
    const struct {
        const char* name;
        Handler handler;
        engine::WidgetPtr sender;
        Values expected;
    } cases[] = {
        {"primary", &MapEditor::setAttributePrimaryCallback, box("7"), {.attributePrimary = 7}},
        {"secondary", &MapEditor::setAttributeSecondaryCallback, box("-3"), {.attributeSecondary = -3}},
        {"type", &MapEditor::setProjectileTypeCallback, box("12"), {.projectileType = 12}},
        {"a text that is no whole number", &MapEditor::setProjectileTypeCallback, box("4x"), {}},
        {"an empty text", &MapEditor::setAttributePrimaryCallback, box(""), {}},
        {"strength", &MapEditor::setEffectStrengthCallback, slider(40), {.effectStrength = 40}},
        {"shots", &MapEditor::setShotsCallback, slider(6), {.shots = 6}},
        {"angle", &MapEditor::setOffsetAngleCallback, slider(30), {.offsetAngle = 30}},
        {"a negative angle", &MapEditor::setOffsetAngleCallback, slider(-5), {.offsetAngle = 999}},
        {"position", &MapEditor::setOffsetPositionCallback, slider(10), {.offsetPosition = 1.5f}},
        {"a slider for a check box", &MapEditor::setAttributePrimaryCallback, slider(3), {}},
        {"a check box for a slider", &MapEditor::setShotsCallback, box("3"), {}},
        {"no sender", &MapEditor::setOffsetAngleCallback, engine::WidgetPtr(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case starts from default values, so a result cannot be left over
        // from the case before.
        MapEditor fresh(*map, *game, *cells, view.towerMarkers, view.coreMarkers, engine::MaterialPtr());
        testing::internal::CaptureStdout();
        (fresh.*c.handler)(c.sender);
        const std::string printed = testing::internal::GetCapturedStdout();
        const Values& got = fresh.skillEditorValues();
        EXPECT_EQ(got.attributePrimary, c.expected.attributePrimary);
        EXPECT_EQ(got.attributeSecondary, c.expected.attributeSecondary);
        EXPECT_EQ(got.projectileType, c.expected.projectileType);
        EXPECT_EQ(got.effectStrength, c.expected.effectStrength);
        EXPECT_EQ(got.shots, c.expected.shots);
        EXPECT_EQ(got.offsetAngle, c.expected.offsetAngle);
        EXPECT_FLOAT_EQ(got.offsetPosition, c.expected.offsetPosition);
        // The expectation is taken from the case's name: " for a " marks a widget of the wrong
        // kind. Renaming a case can therefore change what is expected of it. A text that cannot be
        // parsed comes from a proper sender and prints no such message.
        const bool wrongSender = std::string(c.name).find(" for a ") != std::string::npos || !c.sender;
        EXPECT_EQ(printed.find("NO SENDER") != std::string::npos, wrongSender) << printed;
    }
}

}  // namespace
