/*
 * Checks how voxel records become engine nodes and how the scene keeps nodes, minimap and tower
 * markers in step with the map. Records arrive by several routes: getVoxelNode only builds a node,
 * applyVoxel builds and places one, server text waits in a queue until the next frame, and loadMap
 * reads cells already stored in the map. The tests compare the node tree, the node count and the
 * recorded minimap calls. Replaced or removed nodes are deleted when a frame is stepped, so a
 * frame must run before isDeleted is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/node_reference.h"
#include "engine/object.h"
#include "engine/world.h"
#include "scene_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The helpers reduce nodes to plain strings, so a mismatch prints file names and type names
// instead of node handles.
class VoxelSceneTest : public SceneWorldTest {
  protected:
    // The file a child reference was loaded from, or the child's type name.
    static std::vector<std::string> childrenOf(const engine::NodePtr& root) {
        std::vector<std::string> children;
        for (int i = 0; i < root->getNumChildren(); ++i) {
            const engine::NodePtr child = root->getChild(i);
            if (const auto reference = engine::NodeReference::cast(child)) {
                children.push_back(reference->getNodePath());
            } else {
                children.push_back(engine::Node::getTypeName(child->getType()));
            }
        }
        return children;
    }

    // Reads surface 0 only. A surface without a material gives "", which lets a caller test for
    // the presence of a material by comparing with "".
    static std::string materialOf(const engine::NodePtr& node) {
        const engine::MaterialPtr material = engine::Object::cast(node)->getMaterial(0);
        return material ? material->getPath() : "";
    }
};

// One row of the table: a record, whether it is built as a preview, and the child list expected in
// order. The lift is compared only if the last child is a node reference; for a textured shape the
// value is ignored.
struct NodeCase {
    const char* label;
    VoxelRecord record;
    bool preview;
    std::vector<std::string> children;
    // Local height of the last child (the marker model).
    float modelLift;
};

// Shape 0 is the cube, shape 1 the ramp; tx1 1 is grass, 0 stone.
const NodeCase kNodeCases[] = {
    {"blue turret", {0, 2, 0, 0, 4}, false, {"turret_blue_7.node"}, 0.0f},
    {"red turret", {0, 3, 0, 0, 4}, false, {"turret_red_15.node"}, 0.0f},
    {"blue turret preview", {0, 2, 0, 0, 4}, true, {"turret_blue_preview_1.node"}, 0.3f},
    {"red turret preview", {0, 1, 0, 0, 4}, true, {"turret_red_preview_0.node"}, 0.3f},
    {"blue nexus", {0, 0, 0, 0, 5}, false, {"nexusBluePreview.node"}, 0.0f},
    {"red nexus preview", {0, 1, 0, 0, 5}, true, {"nexusRedPreview.node"}, 0.1f},
    {"grass cube", {0, 0, 1, 0, 1}, false, {"mesh_static", "shortgrass.node"}, 0.0f},
    {"grass cube on a turret marker", {0, 0, 1, 0, 4}, false, {"shortgrass.node"}, 0.0f},
    {"grass ramp", {1, 0, 1, 0, 1}, false, {"mesh_static"}, 0.0f},
    {"stone preview", {0, 0, 0, 0, 1}, true, {"mesh_dynamic"}, 0.0f},
    {"water", {0, 0, 4, 0, 3}, false, {"water_mesh"}, 0.0f},
    {"solid without a look", {0, 0, 0, 0, 2}, false, {}, 0.0f},
    {"not solid", {0, 0, 0, 0, 6}, false, {}, 0.0f},
    {"last material", {0, 0, 0, 0, 15}, true, {}, 0.0f},
};

// The second record field picks the team by parity: 2 gives the blue turret and 3 the red one, 0
// the blue nexus and 1 the red one. Grass tufts depend on the shape as well as on tx1, so the cube
// gets shortgrass.node while the ramp with the same tx1 gets only its mesh.
TEST_F(VoxelSceneTest, NodeTreeFollowsMaterialParityPreviewAndGrass) {
    for (const NodeCase& entry : kNodeCases) {
        SCOPED_TRACE(entry.label);
        const engine::NodePtr root = world->voxels.getVoxelNode(entry.record, entry.preview);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), "VOXEL");
        EXPECT_EQ(root->getType(), entry.preview ? engine::Node::OBJECT_MESH_DYNAMIC : engine::Node::OBJECT_MESH_STATIC);
        // A preview must let the mouse ray through to the voxels behind it, while a placed root
        // has to stop the ray even though its material is invisible.
        EXPECT_EQ(engine::Object::cast(root)->getIntersection(0), !entry.preview);
        EXPECT_EQ(materialOf(root), world->assets.getMaterial("invisible_new.mat")->getPath());
        // The root is slightly larger than the textured shape inside it, 10.01 against 10, so the
        // child's own scale has to cancel the difference.
        EXPECT_EQ(root->getWorldScale(), engine::vec3(10.01f));
        // A node that has only been built waits at 999, far outside the 32 by 32 map, until
        // applyVoxel moves it to its cell.
        EXPECT_EQ(root->getWorldPosition(), engine::vec3(0.0f, 999.0f, 0.0f));
        EXPECT_EQ(childrenOf(root), entry.children);
        if (!entry.children.empty()) {
            const engine::NodePtr last = root->getChild(root->getNumChildren() - 1);
            // Only the last child is inspected. For the grass cube that is shortgrass.node, so the
            // checks on a textured shape run for the grass ramp, the stone preview and the water.
            if (engine::NodeReference::cast(last)) {
                EXPECT_EQ(last->getPosition(), engine::vec3(0.0f, 0.0f, entry.modelLift));
            } else {
                // A textured shape: its own material, unit cells, never in the mouse ray's way.
                const auto shape = engine::Object::cast(last);
                EXPECT_FALSE(shape->getIntersection(0));
                // The world scale is a product of the root's and the child's scales, so it is
                // compared with a tolerance and not exactly.
                EXPECT_NEAR(shape->getWorldScale().x, 10.0f, 1e-4f);
                EXPECT_NE(materialOf(last), "");
            }
        }
    }
}

TEST_F(VoxelSceneTest, ShapeTakesTheRecordsRotationAndTextureFile) {
    const VoxelRecord ramp{1, 1, 1, 0, 1};
    const engine::NodePtr root = world->voxels.getVoxelNode(ramp, false);
    const engine::NodePtr shape = root->getChild(0);
    // Rotation 1 in the record stands for a quarter turn about the engine's z axis, which points
    // up.
    const auto expected = engine::quat(0.0f, 0.0f, 90.0f);
    const engine::quat turned = shape->getWorldRotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. A shape left unturned would give cos 45°, about 0.707.
    EXPECT_NEAR(std::fabs(turned.x * expected.x + turned.y * expected.y + turned.z * expected.z + turned.w * expected.w),
                1.0f, 1e-4f);
    EXPECT_EQ(materialOf(shape), world->assets.getMaterial("01_grass.mat")->getPath());
    // Shape 1 selects the mesh and tx1 1 the material, each by the number its file name starts
    // with. The mesh path may carry a folder, hence the search for a substring.
    EXPECT_NE(engine::Object::cast(shape)->getMesh()->getPath().find("01_ramp.mesh"), std::string::npos);
}

// An empty record means two things: as a preview it shows the brush that deletes, and as a placed
// voxel it is an ordinary root without children.
TEST_F(VoxelSceneTest, DeleteBrushPreviewCarriesTheDeleteMaterial) {
    const engine::NodePtr root = world->voxels.getVoxelNode(bridge::emptyVoxel(), true);
    EXPECT_EQ(root->getType(), engine::Node::OBJECT_MESH_DYNAMIC);
    EXPECT_FALSE(engine::Object::cast(root)->getIntersection(0));
    EXPECT_EQ(materialOf(root), world->assets.getMaterial("delete.mat")->getPath());
    EXPECT_EQ(root->getNumChildren(), 0);
    // A placed empty record stays an invisible, pickable cube.
    const engine::NodePtr placed = world->voxels.getVoxelNode(bridge::emptyVoxel(), false);
    EXPECT_EQ(materialOf(placed), world->assets.getMaterial("invisible_new.mat")->getPath());
}

TEST_F(VoxelSceneTest, AppliedVoxelStandsAtItsCellCentreAndColoursTheMinimap) {
    world->voxels.applyVoxel({0, 0, 1, 0, 1}, {0, 0, 0});
    const engine::NodePtr node = world->voxels.findNode({0, 0, 0});
    ASSERT_TRUE(node);
    // The map's height becomes the engine's z. Cell 0 of 32 has its centre at 0 - 16 + 0.5 = -15.5
    // on both ground axes, and layer 0 has its centre at height 0.5.
    EXPECT_EQ(node->getWorldPosition(), engine::vec3(-15.5f, -15.5f, 0.5f));
    // The call lists x, layer, z and tx1. The replacement below differs only in tx1, and its last
    // number changes from 1 to 0.
    EXPECT_THAT(world->minimap.calls, ElementsAre("set 0 0 0 1"));

    // A second record replaces the node; the first goes at the end of the frame.
    world->voxels.applyVoxel({0, 0, 0, 0, 1}, {0, 0, 0});
    const engine::NodePtr replacement = world->voxels.findNode({0, 0, 0});
    EXPECT_EQ(world->voxels.nodeCount(), 1u);
    // The count stays at 1 and the handle differs, so the lookup already returns the new node
    // while the old one still awaits deletion.
    EXPECT_FALSE(replacement == node);
    engine::testing::stepFrame();
    EXPECT_TRUE(node.isDeleted());
    EXPECT_TRUE(replacement.isValid());
    EXPECT_THAT(world->minimap.calls, ElementsAre("set 0 0 0 1", "set 0 0 0 0"));

    world->voxels.removeVoxel({0, 0, 0});
    // Removing an empty cell again must be harmless: the minimap gets a single clear for both
    // calls.
    world->voxels.removeVoxel({0, 0, 0});
    engine::testing::stepFrame();
    EXPECT_TRUE(replacement.isDeleted());
    EXPECT_EQ(world->voxels.nodeCount(), 0u);
    EXPECT_THAT(world->minimap.calls, ElementsAre("set 0 0 0 1", "set 0 0 0 0", "clear 0 0 0"));
}

TEST_F(VoxelSceneTest, ChangesOfADatagramApplyInOrderOnTheFramesDrain) {
    // Cell (3, 0, 4) gets a voxel and is emptied again; cell (5, 0, 5) keeps its voxel.
    world->game.serverInput("b3_0_4_00101000_0*b5_0_5_00101000_0*b3_0_4_00000000_1*");
    // Receiving the text only queues the changes; no node exists until the frame drains them.
    EXPECT_EQ(world->voxels.nodeCount(), 0u);
    world->frame();
    EXPECT_FALSE(world->voxels.findNode({3, 0, 4}));
    EXPECT_TRUE(world->voxels.findNode({5, 0, 5}));
    EXPECT_THAT(world->minimap.calls, ElementsAre("set 3 0 4 1", "set 5 0 5 1", "clear 3 0 4"));
    // Emptying a cell that never had a node changes nothing.
    world->game.serverInput("b7_0_7_00000000_1*");
    world->frame();
    EXPECT_EQ(world->minimap.calls.size(), 3u);
}

TEST_F(VoxelSceneTest, UnloadEmptiesEveryLayerOfTheMapAndDropsTheMarkers) {
    // The cells lie on layers 40, 0 and 1, so an unload that handled only the lowest layers would
    // leave nodes behind. The second record has material 4 and supplies the one tower marker.
    world->game.serverInput("b5_40_6_00101000_0*b2_0_2_00204000_0*b9_1_9_00101000_0*");
    world->frame();
    ASSERT_EQ(world->voxels.nodeCount(), 3u);
    ASSERT_EQ(world->gameView.towerMarkers.size(), 1u);
    const engine::NodePtr high = world->voxels.findNode({5, 40, 6});
    // A change still queued when the match ends is dropped with it.
    world->game.serverInput("b1_1_1_00101000_0*");

    world->voxels.unloadMap();
    // This frame does two jobs: it deletes the unloaded nodes, and it would apply the change to
    // (1, 1, 1) if the queue had survived.
    world->frame();
    EXPECT_EQ(world->voxels.nodeCount(), 0u);
    EXPECT_TRUE(high.isDeleted());
    EXPECT_TRUE(world->gameView.towerMarkers.empty());
    for (int layer = 0; layer < world->map->getLayerCount(); ++layer) {
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                // The assertion ends the test at the first occupied cell, so a failed unload
                // doesn't report up to 1024 cells for every layer.
                ASSERT_TRUE(world->map->isCellEmpty({x, layer, z})) << x << " " << layer << " " << z;
            }
        }
    }
    // The first three calls are the sets made while loading. The order in which unloading visits
    // the cells is not part of the contract, so the clears are compared as a set.
    const std::vector<std::string> cleared(world->minimap.calls.begin() + 3, world->minimap.calls.end());
    EXPECT_THAT(cleared, UnorderedElementsAre("clear 5 40 6", "clear 2 0 2", "clear 9 1 9"));
}

TEST_F(VoxelSceneTest, LoadMapAppliesExactlyTheOccupiedCells) {
    // These cells are written to the map directly, so no node exists for them before loadMap runs.
    // (0, 0, 0) and (31, 1, 31) are the first and last cells of the two layers, which catches a
    // walk that stops early.
    ASSERT_TRUE(world->map->createVoxel({0, 0, 0}, {0, 0, 0, 0, 1}, false));
    ASSERT_TRUE(world->map->createVoxel({31, 1, 31}, {0, 0, 1, 0, 1}, false));
    ASSERT_TRUE(world->map->createVoxel({4, 1, 7}, {0, 0, 0, 0, 2}, false));
    ASSERT_EQ(world->map->getLayerCount(), 2);
    world->voxels.loadMap();
    // Of 2 * 32 * 32 = 2048 cells only three are occupied. The record with material 2 counts too,
    // although its node has no visible child.
    EXPECT_EQ(world->voxels.nodeCount(), 3u);
    EXPECT_TRUE(world->voxels.findNode({31, 1, 31}));
    EXPECT_TRUE(world->voxels.findNode({4, 1, 7}));
    EXPECT_EQ(world->minimap.calls.size(), 3u);
}

TEST(VoxelScenePaths, LastComponentIsCutAtEitherSeparator) {
    EXPECT_EQ(VoxelScene::lastPathComponent("res/img/tx1/01_grass.mat"), "01_grass.mat");
    EXPECT_EQ(VoxelScene::lastPathComponent("res\\shapes\\00_cube.mesh"), "00_cube.mesh");
    // The last separator of either kind decides. Cutting at the backslash alone would leave
    // "mixed/00_cube.mesh".
    EXPECT_EQ(VoxelScene::lastPathComponent("res/shapes\\mixed/00_cube.mesh"), "00_cube.mesh");
    EXPECT_EQ(VoxelScene::lastPathComponent("plain.mat"), "plain.mat");
    EXPECT_EQ(VoxelScene::lastPathComponent(""), "");
}

}  // namespace
