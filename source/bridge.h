#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fast_math.h"
#include "latency_ring.h"
#include "logger.h"
#include "map_folder.h"
#include "resource_tables.h"
#include "vec3f.h"
#include "vec3i.h"
#include "voxel_description.h"
#include "voxel_record.h"

// The match map: `width` columns along x by `depth` rows along z, stacked in
// layers along y, each cell one voxel record; with the resource tables that
// give the records their meaning, the parking point of hidden entities and the
// round-trip estimate of the game connection. The map is centred on the world
// origin in x and z; layer 0 starts at height 0.
//
// Two height conventions meet here. Placement (worldToGrid, gridToWorld) puts
// layer j at heights j to j + 1 cells. The height tests (groundHeight,
// isInsideSolid, tryStepMove, isNearGround, isOnGround) examine the cell at
// layer ceil(y / cellSize) and treat it as spanning the cell size below that
// layer's height, so a full block in layer j is walked on at height j.
//
// Not thread safe: all access belongs to the main thread.
class bridge {
  public:
    // Beyond this a record or layer file is refused rather than allocated.
    static constexpr int kMaxLayers = 256;
    static constexpr int kCharsPerVoxel = VoxelRecord::kTextLength;
    // Entities the server no longer names wait this many cells up.
    static constexpr int kParkingHeight = 999;

    bridge(int width, int depth, int cellSize, ResourceTables tables);

    // Loads the tables from `resourceRoot` (normally "res"). Null, with the
    // reason in `error`, when they cannot be loaded or the sizes are unusable.
    static std::unique_ptr<bridge> create(int width, int depth, int cellSize, const std::string& resourceRoot,
                                          std::string& error);
    // The same, with the layers of the map folder <resourceRoot>/maps/<mapName>/<width>x<depth>,
    // which is created when missing; every layer loaded is printed.
    static std::unique_ptr<bridge> createNamed(const std::string& mapName, int width, int depth, int cellSize,
                                               const std::string& resourceRoot, std::string& error);

    int getWidth() const { return width; }
    int getDepth() const { return depth; }
    int getCellSize() const { return cellSize; }
    const Vec3f& getParkingPoint() const { return parkingPoint; }
    const std::string& getMapName() const { return mapName; }
    const std::string& getMapFolder() const;
    LatencyRing& latency() { return latencyRing; }
    const LatencyRing& latency() const { return latencyRing; }

    // Tables.
    const ResourceTables& getTables() const { return tables; }
    std::vector<int> getMaterials() const { return tables.materials; }
    std::vector<std::vector<int>> getRotationsMirrored() const { return tables.rotationsMirrored; }
    std::vector<std::vector<Vec3f>> getRotations() const { return tables.rotations; }
    int lastShapeIndex() const { return static_cast<int>(tables.shapes.size()) - 1; }
    // -1 for a shape without rotations.
    int lastRotationIndex(int shape) const;
    int lastTx1Index() const { return static_cast<int>(tables.tx1Files.size()) - 1; }
    int lastTx2Index() const { return static_cast<int>(tables.tx2Files.size()) - 1; }

    // Records.
    static VoxelRecord emptyVoxel() { return {}; }
    static std::string encodeVoxel(const VoxelRecord& record) { return record.encode(); }
    static std::optional<VoxelRecord> decodeVoxel(std::string_view text) { return VoxelRecord::decode(text); }
    static bool isVoxelEmpty(const VoxelRecord& record) { return record.isEmpty(); }
    static std::string toString(const VoxelRecord& record) { return record.toString(); }
    static bool isDescriptionEmpty(const VoxelDescription& description) { return description.isEmpty(); }
    // Every field within its range of the loaded tables; prints why not.
    bool isVoxelValid(const VoxelRecord& record) const;
    // The files and angles of a valid record; the empty description otherwise.
    VoxelDescription getVoxelData(const VoxelRecord& record) const;

    // Cells.
    // Outside the columns and rows; the layer is not tested.
    bool isOutside(const Vec3i& cell) const;
    // The empty record, with an error line unless quiet, for a cell that is
    // outside or in a layer that does not exist.
    VoxelRecord getVoxel(const Vec3i& cell, bool quiet) const;
    // Writes a record into an empty cell, or over any record with force; adds
    // the layers up to the cell's. True when the cell holds the record after.
    bool createVoxel(const Vec3i& cell, const VoxelRecord& record, bool force);
    // False when the map holds kMaxLayers already.
    bool addLayer();
    // One step of a walk over all cells, x fastest, then z, then the layer:
    // the cell and record of `index`, advancing it; -1 once past the last cell.
    void nextVoxel(int& index, Vec3i& cell, VoxelRecord& record) const;
    int getLayerCount() const { return static_cast<int>(layers.size()); }
    const std::vector<std::string>& getLayers() const { return layers; }

    // Geometry (see the conventions above).
    static int floorFast(float v) { return FastMath::floorFast(v); }
    static int ceilFast(float v) { return FastMath::ceilFast(v); }
    static float fastSqrt(float x) { return FastMath::fastSqrt(x); }
    static float distance(const Vec3f& a, const Vec3f& b) { return FastMath::distance(a, b); }
    static float distanceExact(const Vec3f& a, const Vec3f& b) { return FastMath::distanceExact(a, b); }
    static int wrapAngle(int n, int offset) { return FastMath::wrapAngle(n, offset); }
    static float yawBetween(float x1, float z1, float x2, float z2) {
        return FastMath::yawBetween(x1, z1, x2, z2);
    }
    Vec3i worldToGrid(const Vec3f& point) const;
    // The centre of the cell.
    Vec3f gridToWorld(const Vec3i& cell) const;
    Vec3f snapToCell(const Vec3f& point) const { return gridToWorld(worldToGrid(point)); }
    // Outside, in a missing layer, or all fields zero.
    bool isCellEmpty(const Vec3i& cell) const;
    // Whether a point of the height-test convention lies in a solid cell (the
    // cell one layer above the placement cell).
    bool isSolidAt(const Vec3f& point) const;
    // Whether an eye 1.75 cells above `from` sees the middle of the cell at
    // `to` within `range`; `distance` gets the measured distance in every case.
    bool hasLineOfSight(const Vec3f& from, const Vec3f& to, int range, float& distance) const;
    float groundHeight(const Vec3f& point) const;
    bool isInsideSolid(const Vec3f& point) const;
    bool canEnterFootprint(int footprintCode, const Vec3f& point) const;
    // Whether point + some probe lies inside a solid.
    bool isBlockedByProbes(const std::vector<Vec3f>& probes, const Vec3f& point) const;
    // A walking step from `from` to `to`, onto the ground of the target cell or
    // one layer up or down; on success sets to.y to the ground there. The step
    // height may not exceed stepScale * cellSize / 5, nor timeScale times that.
    bool tryStepMove(const Vec3f& from, Vec3f& to, const std::vector<Vec3f>& probes, float stepScale,
                     float timeScale) const;
    // The first cell from one above `cell` downward that holds neither nothing nor water; layer 0 at most.
    Vec3i findGroundCell(const Vec3i& cell) const;
    bool isNearGround(const Vec3f& point, float tolerance) const;
    bool isOnGround(const Vec3f& point) const { return groundHeight(point) == point.y; }
    // The point moved a quarter cell toward the solid part of a collision code.
    Vec3f quarterNudge(int collisionCode, bool flag, const Vec3f& point) const;
    // Whether a walker standing on cell `from` may move to stand on cell `to`:
    // StepRule::kNoMove, kWalk or kLeap; prints its reasoning when verbose.
    int canStep(const Vec3i& from, const Vec3i& to, bool verbose) const;
    // The collision code of a solid record; a full block when the tables lack it.
    int collisionCodeOf(const VoxelRecord& record) const;

    // Map folder and diagnostics.
    // Replaces the layer's file in the map folder; false, logged, without a folder or when writing fails.
    bool saveLayer(const std::string& layerText, int layer) const;
    void printMap(int layer) const;
    void printAllLayers() const;

  private:
    // The record of a cell without any diagnostics; malformed or missing cells read as empty.
    VoxelRecord readCell(const Vec3i& cell) const;
    bool holdsLayer(const Vec3i& cell) const;
    int footprintCodeOf(const VoxelRecord& record) const;
    // A refused write: the reason, then the "failed" line every refusal ends with.
    bool refuseWrite(const std::string& reason, std::string_view level, int line) const;

    int width;
    int depth;
    int cellSize;
    Vec3f parkingPoint;
    LatencyRing latencyRing;
    logger log;
    std::string mapName;
    std::optional<MapFolder> folder;
    std::vector<std::string> layers;
    ResourceTables tables;
};
