#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge.h"
#include "engine/material.h"
#include "engine/node.h"
#include "logger.h"
#include "minimap_cells.h"
#include "scene_assets.h"
#include "vec3i.h"
#include "voxel_change.h"
#include "voxel_description.h"
#include "voxel_record.h"

class Game;

// The scene nodes of the map's voxels: one node per occupied cell, an invisible base cube the
// mouse ray hits with the visible part under it, and the same nodes as previews for the map
// editor's brush. Changes are queued and turned into nodes by the main thread's frame, in
// arrival order per cell; the minimap is told of every node made and removed.
class VoxelScene {
  public:
    // The base cube's mesh and its scale (a hair larger than a cell, so that its faces win the
    // mouse ray over the visible mesh).
    static constexpr const char* kCubeMesh = "../data/00_cube.mesh";
    static constexpr float kCubeScale = 10.01f;
    static constexpr float kShapeScale = 10.0f;
    static constexpr const char* kNodeName = "VOXEL";

    // Everything must outlive the scene.
    VoxelScene(bridge& map, Game& game, SceneAssets& assets, MinimapCells& minimap);

    // Appends a change for the frame's drain; an empty record empties the cell.
    void queueVoxel(const VoxelRecord& record, const Vec3i& cell);
    // Applies every queued change in queue order. A busy queue lock leaves them for the next frame.
    void drainQueue();

    // Replaces the cell's node with the record's.
    void applyVoxel(const VoxelRecord& record, const Vec3i& cell);
    // Deletes the cell's node and its minimap cell; nothing for a cell without one.
    void removeVoxel(const Vec3i& cell);
    // The node tree of a record at the parking point; a preview takes no mouse ray.
    engine::NodePtr getVoxelNode(const VoxelRecord& record, bool preview);

    // Applies every non-empty cell of the map.
    void loadMap();
    // Empties every layer of the map, drops the markers and removes every node and queued change.
    void unloadMap();

    // Null when the cell has no node.
    engine::NodePtr findNode(const Vec3i& cell) const;
    std::size_t nodeCount() const { return voxelNodes.size(); }

    // The text after the last '/' or '\'.
    static std::string lastPathComponent(const std::string& path);

  private:
    struct CellHash {
        std::size_t operator()(const Vec3i& cell) const;
    };

    engine::NodePtr createCubeNode(bool preview);
    // The node file of a turret (material 4) or nexus (5) marker: blue for an even rotation.
    static const char* markerModelFile(int material, int rotation, bool preview);
    void deleteNode(const Vec3i& cell);

    bridge& map;
    Game& game;
    SceneAssets& assets;
    MinimapCells& minimap;
    logger log;
    engine::MaterialPtr invisibleMaterial;
    engine::MaterialPtr deleteMaterial;
    std::unordered_map<Vec3i, engine::NodePtr, CellHash> voxelNodes;
    // The description getVoxelNode fetched last; createCubeNode reads its material.
    VoxelDescription voxelDescription;

    std::mutex voxelQueueLock;
    std::vector<VoxelChange> voxelQueue;
    // The drained changes; kept so that its storage is reused from frame to frame.
    std::vector<VoxelChange> draining;
};
