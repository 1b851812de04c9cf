/*
 * Keeps one scene node per occupied map cell and the minimap in step with it. Changes enter
 * through a locked queue; the frame's drain swaps the queue out and applies each change, building
 * a node tree from the map's description of the record or deleting the old one. Loading a map
 * applies its cells directly, without the queue. The lock covers the queue alone, so the node
 * table and the last fetched description belong to the thread that drains, loads and unloads.
 */
#include "voxel_scene.h"

#include "engine/object_mesh_dynamic.h"
#include "engine/object_mesh_static.h"
#include "engine/object_water_mesh.h"
#include "game.h"

namespace {

constexpr int kTexturedMaterial = 1;
constexpr int kDeleteBrushMaterial = 0;
constexpr float kTurretPreviewLift = 0.3f;
constexpr float kNexusPreviewLift = 0.1f;

bool isEven(int value) {
    return value % 2 == 0;
}

}  // namespace

std::size_t VoxelScene::CellHash::operator()(const Vec3i& cell) const {
    // Going through unsigned gives negative coordinates a defined wrapped value; the large
    // multipliers spread neighbouring cells before they are mixed.
    const auto part = [](int value) { return static_cast<std::size_t>(static_cast<unsigned>(value)); };
    return (part(cell.x) * 73856093u) ^ (part(cell.y) * 19349663u) ^ (part(cell.z) * 83492791u);
}

VoxelScene::VoxelScene(bridge& map, Game& game, SceneAssets& assets, MinimapCells& minimap)
    : map(map),
      game(game),
      assets(assets),
      minimap(minimap),
      invisibleMaterial(assets.getMaterial("invisible_new.mat")),
      deleteMaterial(assets.getMaterial("delete.mat")) {}

void VoxelScene::queueVoxel(const VoxelRecord& record, const Vec3i& cell) {
    const std::lock_guard<std::mutex> guard(voxelQueueLock);
    voxelQueue.push_back(VoxelChange{record, cell});
}

void VoxelScene::drainQueue() {
    {
        // The frame does not wait for a thread that is queueing; the changes stay in place until a
        // later drain.
        const std::unique_lock<std::mutex> guard(voxelQueueLock, std::try_to_lock);
        if (!guard.owns_lock()) {
            return;
        }
        // Swapping keeps the lock short: nodes are built after it is released, and queueVoxel can
        // go on meanwhile. draining is empty at this point, so the queue receives an empty vector
        // that still has its storage.
        draining.swap(voxelQueue);
    }
    for (const VoxelChange& change : draining) {
        if (bridge::isVoxelEmpty(change.record)) {
            removeVoxel(change.cell);
        } else {
            applyVoxel(change.record, change.cell);
        }
    }
    draining.clear();
}

void VoxelScene::applyVoxel(const VoxelRecord& record, const Vec3i& cell) {
    // Has to come first: emplace leaves an existing entry alone, so the new node would not be
    // stored while an old one held the cell.
    deleteNode(cell);
    engine::NodePtr node = getVoxelNode(record, false);
    const Vec3f centre = map.gridToWorld(cell);
    // getVoxelNode leaves the tree at the parking point; moving the root to the cell takes its
    // children along. y and z swap from game to engine axes.
    node->setWorldPosition(engine::vec3(centre.x, centre.z, centre.y));
    voxelNodes.emplace(cell, std::move(node));
    minimap.setMinimapCell(cell.x, cell.y, cell.z, record.tx1);
}

void VoxelScene::removeVoxel(const Vec3i& cell) {
    if (voxelNodes.find(cell) == voxelNodes.end()) {
        return;
    }
    deleteNode(cell);
    minimap.clearMinimapCell(cell.x, cell.y, cell.z);
}

void VoxelScene::deleteNode(const Vec3i& cell) {
    const auto found = voxelNodes.find(cell);
    if (found == voxelNodes.end()) {
        return;
    }
    if (found->second) {
        found->second->deleteLater();
    }
    voxelNodes.erase(found);
}

engine::NodePtr VoxelScene::findNode(const Vec3i& cell) const {
    const auto found = voxelNodes.find(cell);
    return found == voxelNodes.end() ? engine::NodePtr() : found->second;
}

std::string VoxelScene::lastPathComponent(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

engine::NodePtr VoxelScene::getVoxelNode(const VoxelRecord& record, bool preview) {
    // Must precede createCubeNode, which picks the cube's material from this member.
    voxelDescription = map.getVoxelData(record);
    engine::NodePtr root = createCubeNode(preview);
    const std::string shapeFile = lastPathComponent(voxelDescription.shapePath);
    const std::string textureFile = lastPathComponent(voxelDescription.tx1Path);
    const int material = voxelDescription.material;

    // Other materials get no mesh of their own: they stay a bare base cube, apart from the marker
    // models added below.
    if (material == kTexturedMaterial || material == VoxelRecord::kWaterMaterial) {
        const std::string path = "../data/" + shapeFile;
        engine::ObjectPtr child;
        if (material == VoxelRecord::kWaterMaterial) {
            child = engine::ObjectWaterMesh::create(path.c_str());
        } else if (preview) {
            child = engine::ObjectMeshDynamic::create(path.c_str(), 0);
        } else {
            child = engine::ObjectMeshStatic::create(path.c_str());
        }
        child->setWorldScale(engine::vec3(kShapeScale));
        child->setMaterial(assets.getMaterial(textureFile), 0);
        const Vec3f& angles = voxelDescription.rotation;
        child->setWorldRotation(engine::quat(angles.x, angles.y, angles.z));
        // Mouse rays should meet the base cube, not the visible shape, so that a hit always lands
        // on the node that stands for the cell.
        child->setIntersection(false, 0);
        child->setWorldParent(root);
    }

    // Tested before the marker materials, so a record that matches both gets grass and no marker
    // model.
    if (textureFile == "01_grass.mat" && shapeFile == "00_cube.mesh") {
        if (engine::NodePtr grass = assets.getNode("shortgrass.node", true)) {
            grass->setWorldParent(root);
        }
    } else if (material == VoxelRecord::kTurretMarker || material == VoxelRecord::kNexusMarker) {
        BW_LOG(log, bridge::toString(record), logger::kDebug);
        if (engine::NodePtr model = assets.getNode(markerModelFile(material, record.rotation, preview), true)) {
            model->setWorldParent(root);
            if (preview) {
                const float lift = material == VoxelRecord::kTurretMarker ? kTurretPreviewLift : kNexusPreviewLift;
                // The lift is relative to the root, so it stays with the preview wherever the
                // brush moves it.
                model->setPosition(engine::vec3(0.0f, 0.0f, lift));
            }
        }
    }

    root->setName(kNodeName);
    const Vec3f& parking = map.getParkingPoint();
    root->setWorldPosition(engine::vec3(parking.x, parking.y, parking.z));
    return root;
}

const char* VoxelScene::markerModelFile(int material, int rotation, bool preview) {
    const bool blue = isEven(rotation);
    if (material == VoxelRecord::kNexusMarker) {
        // A nexus uses the same files as preview and as placed model; rotation 2 gives blue, 3
        // gives red.
        return blue ? "nexusBluePreview.node" : "nexusRedPreview.node";
    }
    if (preview) {
        return blue ? "turret_blue_preview_1.node" : "turret_red_preview_0.node";
    }
    return blue ? "turret_blue_7.node" : "turret_red_15.node";
}

engine::NodePtr VoxelScene::createCubeNode(bool preview) {
    engine::MaterialPtr material = invisibleMaterial;
    engine::ObjectPtr cube;
    if (preview) {
        cube = engine::ObjectMeshDynamic::create(kCubeMesh, 0);
        cube->setIntersection(false, 0);
        // A record the map refused also has material 0, so its preview shows the delete material
        // too.
        if (voxelDescription.material == kDeleteBrushMaterial) {
            material = deleteMaterial;
        }
    } else {
        cube = engine::ObjectMeshStatic::create(kCubeMesh);
        cube->setIntersection(true, 0);
    }
    cube->setWorldScale(engine::vec3(kCubeScale));
    cube->setMaterial(material, 0);
    return cube;
}

void VoxelScene::loadMap() {
    BW_LOG(log, "start", logger::kDebug);
    int index = 0;
    Vec3i cell;
    VoxelRecord record;
    // index is the map's cursor: nextVoxel moves it on and sets -1 at the end, in which case cell
    // and record must not be used. The upper bound ends the loop even if that -1 does not come.
    while (index >= 0 && index < 999999) {
        map.nextVoxel(index, cell, record);
        if (index == -1) {
            break;
        }
        if (!bridge::isVoxelEmpty(record)) {
            applyVoxel(record, cell);
        }
    }
    BW_LOG(log, "done", logger::kDebug);
}

void VoxelScene::unloadMap() {
    BW_LOG(log, "start", logger::kDebug);
    {
        // Dropped first, so that changes queued for the old map are not applied to the next one.
        // Unlike the drain, this waits for the lock.
        const std::lock_guard<std::mutex> guard(voxelQueueLock);
        voxelQueue.clear();
    }
    const VoxelRecord empty = bridge::emptyVoxel();
    const int layers = map.getLayerCount();
    for (int z = 0; z < map.getDepth(); ++z) {
        for (int layer = 0; layer < layers; ++layer) {
            for (int x = 0; x < map.getWidth(); ++x) {
                const Vec3i cell{x, layer, z};
                // Walks every cell, not just those with nodes, and drops markers where the map
                // reports the write as done.
                if (map.createVoxel(cell, empty, true)) {
                    game.removeMarkers(cell);
                }
            }
        }
    }
    // Deletes the nodes without removeVoxel, which would erase entries from the table while this
    // loop walks it; the table is cleared in one go afterwards.
    for (auto& [cell, node] : voxelNodes) {
        if (node) {
            node->deleteLater();
        }
        minimap.clearMinimapCell(cell.x, cell.y, cell.z);
    }
    voxelNodes.clear();
    BW_LOG(log, "done", logger::kDebug);
}
