/*
 * Stores a voxel map as one text string per layer, with a fixed number of characters per cell, and
 * answers placement, sight and walking questions from it. Cell reads end in readCell, which turns
 * a missing, short or malformed cell into an empty record, so the geometry methods need no bounds
 * checks of their own. createVoxel is the one path that edits a cell, and it checks the record
 * against the resource tables first. groundHeight, isInsideSolid and the footprint check are the
 * building blocks that tryStepMove joins into one walking move.
 */
#include "bridge.h"

#include <cmath>

#include "collision_solid.h"
#include "column_point.h"
#include "console_output.h"
#include "footprint.h"
#include "step_rule.h"

namespace {

// Map sizes beyond this are no map the client can show.
constexpr int kMaxSide = 1024;
constexpr int kMaxCellSize = 1024;
// Line of sight gives up beyond this many half-unit steps.
constexpr int kMaxSightSteps = 1 << 16;
// Float-to-int conversions of positions are only safe within this magnitude.
constexpr float kMaxCoordinate = 1.0e9f;

// NaN fails both comparisons, so it counts as not convertible too.
bool isConvertible(float v) {
    return v > -kMaxCoordinate && v < kMaxCoordinate;
}

// With at most 1024 cells a side, width * depth stays at or below 1,048,576, so a cell index over
// 256 layers still fits an int. The error text is written only on failure.
bool validSizes(int width, int depth, int cellSize, std::string& error) {
    if (width < 1 || width > kMaxSide || depth < 1 || depth > kMaxSide || cellSize < 1 ||
        cellSize > kMaxCellSize) {
        error = "unusable map size " + std::to_string(width) + " x " + std::to_string(depth) +
                " with cell size " + std::to_string(cellSize);
        return false;
    }
    return true;
}

}  // namespace

// The sizes are taken as given here; create and createNamed check them first. The parking point
// sits over the map centre, at height 3996 for a cellSize of 4.
bridge::bridge(int width, int depth, int cellSize, ResourceTables tables)
    : width(width),
      depth(depth),
      cellSize(cellSize),
      parkingPoint{0.0f, static_cast<float>(kParkingHeight * cellSize), 0.0f},
      tables(std::move(tables)) {}

// The map comes back with tables but no layers, so its cells read as empty until createVoxel or
// addLayer adds some.
std::unique_ptr<bridge> bridge::create(int width, int depth, int cellSize, const std::string& resourceRoot,
                                       std::string& error) {
    if (!validSizes(width, depth, cellSize, error)) {
        return nullptr;
    }
    std::optional<ResourceTables> tables = ResourceTables::load(resourceRoot, error);
    if (!tables) {
        return nullptr;
    }
    return std::make_unique<bridge>(width, depth, cellSize, std::move(*tables));
}

std::unique_ptr<bridge> bridge::createNamed(const std::string& mapName, int width, int depth, int cellSize,
                                            const std::string& resourceRoot, std::string& error) {
    const logger failureLog;
    if (!validSizes(width, depth, cellSize, error)) {
        BW_LOG(failureLog, error, logger::kError);
        return nullptr;
    }
    std::optional<MapFolder> folder = MapFolder::open(resourceRoot, mapName, width, depth, error);
    std::vector<std::string> layers;
    if (!folder || !folder->loadMapFromFile(layers, kMaxLayers, error)) {
        BW_LOG(failureLog, error, logger::kError);
        return nullptr;
    }
    // Printing needs only the width and the layer text, so the map can start with empty tables.
    // The layers are therefore printed even when loading the tables fails afterwards and the map
    // is dropped.
    auto map = std::make_unique<bridge>(width, depth, cellSize, ResourceTables{});
    map->mapName = mapName;
    map->folder = std::move(folder);
    map->layers = std::move(layers);
    map->printAllLayers();
    std::optional<ResourceTables> tables = ResourceTables::load(resourceRoot, error);
    if (!tables) {
        BW_LOG(failureLog, error, logger::kError);
        return nullptr;
    }
    map->tables = std::move(*tables);
    return map;
}

const std::string& bridge::getMapFolder() const {
    // Gives the returned reference something that outlives the call when there is no folder.
    static const std::string none;
    return folder ? folder->path() : none;
}

int bridge::lastRotationIndex(int shape) const {
    const std::vector<Vec3f>* rotations = tables.rotationsOf(shape);
    return rotations ? static_cast<int>(rotations->size()) - 1 : -1;
}

bool bridge::isVoxelValid(const VoxelRecord& record) const {
    const std::vector<Vec3f>* rotations = tables.rotationsOf(record.shape);
    // The null test must come before the rotation check below, which dereferences the pointer.
    if (record.shape < 0 || record.shape > lastShapeIndex() || rotations == nullptr) {
        ConsoleOutput::write(std::to_string(record.shape) + " f1 " + std::to_string(tables.shapes.size()) +
                             "\n");
        return false;
    }
    const auto inRange = [](int value, int count) { return value >= 0 && value < count; };
    if (!inRange(record.rotation, static_cast<int>(rotations->size())) ||
        !inRange(record.tx1, static_cast<int>(tables.tx1Files.size())) ||
        !inRange(record.tx2, static_cast<int>(tables.tx2Files.size())) || !inRange(record.material, 16) ||
        !inRange(record.extra1, 16) || !inRange(record.extra2, 16)) {
        ConsoleOutput::write("f1\n");
        return false;
    }
    // These two fields hold 0 to 3, and a failure here returns false without a printed line.
    return inRange(record.extra3, 4) && inRange(record.extra4, 4);
}

VoxelDescription bridge::getVoxelData(const VoxelRecord& record) const {
    // The lookups below index the tables without bounds checks and rely on this test.
    if (!isVoxelValid(record)) {
        BW_LOG(log, "return empty voxel since requested voxel not valid", logger::kDebug);
        return {};
    }
    const auto at = [](int index) { return static_cast<std::size_t>(index); };
    return {tables.shapes[at(record.shape)], tables.rotations[at(record.shape)][at(record.rotation)],
            tables.tx1Files[at(record.tx1)], tables.tx2Files[at(record.tx2)], record.material};
}

bool bridge::isOutside(const Vec3i& cell) const {
    return cell.x < 0 || cell.x >= width || cell.z < 0 || cell.z >= depth;
}

bool bridge::holdsLayer(const Vec3i& cell) const {
    return !isOutside(cell) && cell.y >= 0 && cell.y < getLayerCount();
}

// Cells lie row by row along x: with width 10, cell x 3, z 2 is number 3 + 10 * 2 = 23 and starts
// at character 23 * kCharsPerVoxel. A layer text too short for the cell, or text that does not
// decode, gives the empty record.
VoxelRecord bridge::readCell(const Vec3i& cell) const {
    if (!holdsLayer(cell)) {
        return {};
    }
    const std::string& layer = layers[static_cast<std::size_t>(cell.y)];
    const std::size_t start = static_cast<std::size_t>(cell.x + width * cell.z) * kCharsPerVoxel;
    if (start + kCharsPerVoxel > layer.size()) {
        return {};
    }
    return VoxelRecord::decode(std::string_view(layer).substr(start, kCharsPerVoxel)).value_or(VoxelRecord{});
}

VoxelRecord bridge::getVoxel(const Vec3i& cell, bool quiet) const {
    if (!holdsLayer(cell) && !quiet) {
        BW_LOG(log, cell.toString() + " out of bounds/layer does not exist, return empty voxel",
               logger::kError);
    }
    return readCell(cell);
}

bool bridge::addLayer() {
    if (getLayerCount() >= kMaxLayers) {
        return false;
    }
    // The sizes are widened before they are multiplied, and the new layer is filled with the
    // character '0', not with zero bytes.
    layers.emplace_back(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) * kCharsPerVoxel,
                        '0');
    return true;
}

// The caller passes its own line so that the log points at the refusing check. The result is false
// in every case, so a caller can return it directly.
bool bridge::refuseWrite(const std::string& reason, std::string_view level, int line) const {
    log.log(reason, "createVoxel", __FILE__, line, level);
    log.log("failed", "createVoxel", __FILE__, line, logger::kError);
    return false;
}

bool bridge::createVoxel(const Vec3i& cell, const VoxelRecord& record, bool force) {
    if (isOutside(cell) || cell.y < 0) {
        return refuseWrite("out of bounds", logger::kWarning, __LINE__);
    }
    // This must precede the loop below: addLayer refuses to grow past kMaxLayers, so for a higher
    // cell the loop would never end.
    if (cell.y >= kMaxLayers) {
        return refuseWrite(
            "layer " + std::to_string(cell.y) + " beyond the " + std::to_string(kMaxLayers) + " a map holds",
            logger::kWarning, __LINE__);
    }
    // A write to layer 4 of a map with 2 layers adds 3. This happens before the record is checked,
    // so a refused write can still leave new layers behind.
    while (getLayerCount() <= cell.y) {
        addLayer();
    }
    if (!isVoxelValid(record)) {
        return refuseWrite("voxel not valid", logger::kError, __LINE__);
    }
    const VoxelRecord current = getVoxel(cell, false);
    // Writing the same record again succeeds without force, because this test comes before the one
    // for a vacant cell.
    if (current == record) {
        return true;
    }
    // Clearing an occupied cell with an empty record also counts as overwriting and needs force.
    if (!current.isEmpty() && !force) {
        return refuseWrite("vx not vacant <" + std::to_string(static_cast<int>(force)) + ">", logger::kError,
                           __LINE__);
    }
    std::string& layer = layers[static_cast<std::size_t>(cell.y)];
    const std::size_t start = static_cast<std::size_t>(cell.x + width * cell.z) * kCharsPerVoxel;
    // readCell reports a cell beyond the end of a short layer text as empty, so such a cell can
    // get this far. The replace below needs its start within the text.
    if (layer.size() < start + kCharsPerVoxel) {
        return refuseWrite("terrain string is too small", logger::kError, __LINE__);
    }
    layer.replace(start, kCharsPerVoxel, record.encode());
    return true;
}

// Start the walk with index 0. With width 10 and depth 8, index 105 gives x 5, layer 105 / 80 = 1
// and z 10 - 8 = 2. At the end record keeps its old value, so test index before using it; a map
// without layers ends at the first call.
void bridge::nextVoxel(int& index, Vec3i& cell, VoxelRecord& record) const {
    if (index < 0 || width < 1 || depth < 1) {
        index = -1;
        return;
    }
    const int perLayer = width * depth;
    cell.x = index % width;
    cell.y = index / perLayer;
    cell.z = index / width - cell.y * depth;
    if (!holdsLayer(cell)) {
        index = -1;
        return;
    }
    record = getVoxel(cell, false);
    ++index;
}

// Half the width and depth are added because the world origin lies at the map centre. With width
// 10 and cellSize 4, x = 9 gives 2 + 5 = 7.
Vec3i bridge::worldToGrid(const Vec3f& point) const {
    const auto s = static_cast<float>(cellSize);
    return {floorFast(point.x / s) + width / 2, floorFast(point.y / s), floorFast(point.z / s) + depth / 2};
}

// Takes the lower corner of the cell plus half a cell on each axis. With width 10 and cellSize 4,
// x index 7 gives (7 - 5) * 4 + 2 = 10.
Vec3f bridge::gridToWorld(const Vec3i& cell) const {
    // In 64 bits: a cell named by the server may lie anywhere.
    const auto corner = [this](int index, int centre) {
        return static_cast<float>((static_cast<long long>(index) - centre) * cellSize);
    };
    const float half = static_cast<float>(cellSize) / 2.0f;
    return {corner(cell.x, width / 2) + half, corner(cell.y, 0) + half, corner(cell.z, depth / 2) + half};
}

bool bridge::isCellEmpty(const Vec3i& cell) const {
    return readCell(cell).isEmpty();
}

bool bridge::isSolidAt(const Vec3f& point) const {
    const auto s = static_cast<float>(cellSize);
    const float x = point.x / s + static_cast<float>(width / 2);
    // The added 1 moves from the placement layer to the one above: with cellSize 4, height 2
    // becomes 1.5 and examines layer 1.
    const float y = point.y / s + 1.0f;
    const float z = point.z / s + static_cast<float>(depth / 2);
    // Converting NaN or a float beyond the int range is undefined in C++, so such points count as
    // not solid before the casts.
    if (!isConvertible(x) || !isConvertible(y) || !isConvertible(z)) {
        return false;
    }
    return readCell({static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)}).isSolid();
}

// Walks from the eye to the aim in steps of about half a world unit and stops at the first solid
// sample.
bool bridge::hasLineOfSight(const Vec3f& from, const Vec3f& to, int range, float& distance) const {
    const auto s = static_cast<float>(cellSize);
    const Vec3f eye = from + Vec3f{0.0f, 1.75f * s, 0.0f};
    const Vec3f aim = to + Vec3f{0.5f, 0.5f * s, 0.5f};
    distance = FastMath::distance(eye, aim);
    if (static_cast<float>(range) < distance) {
        return false;
    }
    // Equal points see each other, and the division by distance below must not meet a zero.
    if (distance == 0.0f) {
        return true;
    }
    // Each unit takes two steps, so distances above 32768 are refused here instead of being
    // walked.
    if (!std::isfinite(distance) || distance * 2.0f > static_cast<float>(kMaxSightSteps)) {
        return false;
    }
    const Vec3f step = eye.towards(aim) / distance * 0.5f;
    Vec3f current = eye;
    for (int steps = 0; steps < kMaxSightSteps; ++steps) {
        current = current + step;
        // The end is tested before the solid check, so a sample at or past the aim cannot block
        // the view. For a distance of 3.2, the samples up to about 3.0 are tested and the one near
        // 3.5 ends the walk.
        if (FastMath::distance(eye, current) >= distance) {
            return true;
        }
        if (isSolidAt(current)) {
            return false;
        }
    }
    return true;
}

int bridge::collisionCodeOf(const VoxelRecord& record) const {
    return tables.collisionCode(record.shape, record.rotation).value_or(0);
}

// Code 0 stands in when the tables have no footprint for this shape and rotation.
int bridge::footprintCodeOf(const VoxelRecord& record) const {
    return tables.footprintCode(record.shape, record.rotation).value_or(0);
}

// Under the height-test convention, a point at height 6 with cellSize 4 examines layer 2. If that
// cell is not solid the result is its floor, 4; otherwise the collision shape decides the height
// within the column.
float bridge::groundHeight(const Vec3f& point) const {
    const ColumnPoint column = ColumnPoint::of(point, cellSize);
    const VoxelRecord record = readCell(worldToGrid({point.x, column.top, point.z}));
    if (!record.isSolid()) {
        return column.top - column.size;
    }
    const CollisionSolid solid(collisionCodeOf(record));
    if (!solid.isKnown()) {
        ConsoleOutput::write("CHECK THIS SHOULDN'T BE POSSIBLE\n");
        return 0.0f;
    }
    return solid.groundHeight(column);
}

// Uses the same cell lookup as groundHeight, but an unknown collision code counts as not inside
// and prints nothing.
bool bridge::isInsideSolid(const Vec3f& point) const {
    const ColumnPoint column = ColumnPoint::of(point, cellSize);
    const VoxelRecord record = readCell(worldToGrid({point.x, column.top, point.z}));
    if (!record.isSolid()) {
        return false;
    }
    const CollisionSolid solid(collisionCodeOf(record));
    return solid.isKnown() && solid.contains(column);
}

bool bridge::canEnterFootprint(int footprintCode, const Vec3f& point) const {
    return Footprint::canEnter(footprintCode, ColumnPoint::of(point, cellSize));
}

// Probes are offsets from the point, and the first one inside a solid settles the answer. An empty
// list never blocks.
bool bridge::isBlockedByProbes(const std::vector<Vec3f>& probes, const Vec3f& point) const {
    for (const Vec3f& probe : probes) {
        if (isInsideSolid(point + probe)) {
            return true;
        }
    }
    return false;
}

// Tries the solid cell above the target, then the target's own, then the one below, and takes the
// first that can be entered. The climb limits apply to whichever was chosen, and `to` stays
// unchanged on failure.
bool bridge::tryStepMove(const Vec3f& from, Vec3f& to, const std::vector<Vec3f>& probes, float stepScale,
                         float timeScale) const {
    const auto s = static_cast<float>(cellSize);
    // Heights are rounded up to a layer boundary, as 6 becomes 8 with cellSize 4, so that
    // worldToGrid and groundHeight pick the same layer.
    const Vec3f start{from.x, static_cast<float>(ceilFast(from.y / s)) * s, from.z};
    const Vec3f target{to.x, static_cast<float>(ceilFast(to.y / s)) * s, to.z};
    const Vec3i targetCell = worldToGrid(target);
    const VoxelRecord above = readCell({targetCell.x, targetCell.y + 1, targetCell.z});
    const VoxelRecord inside = readCell(targetCell);
    const VoxelRecord below = readCell({targetCell.x, targetCell.y - 1, targetCell.z});

    const float startHeight = groundHeight(start);
    bool ok = false;
    float height = target.y;
    if (above.isSolid()) {
        ok = canEnterFootprint(footprintCodeOf(above), to);
        // One cell size higher makes groundHeight examine the cell just read as `above`.
        const float up = groundHeight(target + Vec3f{0.0f, s, 0.0f});
        if (ok && up - startHeight <= s) {
            height = up;
        } else {
            ok = false;
        }
    }
    if (!ok && inside.isSolid()) {
        ok = canEnterFootprint(footprintCodeOf(inside), to);
        if (ok) {
            height = groundHeight(target);
        }
    }
    if (!ok && below.isSolid()) {
        ok = canEnterFootprint(footprintCodeOf(below), to);
        const float down = groundHeight(target + Vec3f{0.0f, -s, 0.0f});
        if (ok && startHeight - down <= s) {
            height = down;
        } else {
            ok = false;
        }
    }
    // With no solid cell in the three layers ok is still false, so a move over a gap is refused.
    // The probes are tested at the height found, not at the height the caller asked for.
    if (!ok || isBlockedByProbes(probes, {to.x, height, to.z})) {
        return false;
    }
    // Both limits multiply in the server's order, so that a climb on the edge is judged alike.
    const float climb = std::fabs(startHeight - height);
    // With cellSize 10 and stepScale 1 the first limit is 2; a timeScale of 0.5 lowers the second
    // to 1.
    if (climb > stepScale * (s / 5.0f) || climb > timeScale * stepScale * (s / 5.0f)) {
        return false;
    }
    to.y = height;
    return true;
}

Vec3i bridge::findGroundCell(const Vec3i& cell) const {
    // Nothing lies above the highest layer, so the search starts there at the latest.
    const long long highest = static_cast<long long>(getLayerCount()) - 1;
    // A cell in layer 5 of a 3-layer map starts at layer 2. The sum is made in 64 bits because
    // cell.y may be the largest int.
    int layer = static_cast<int>(std::min(static_cast<long long>(cell.y) + 1, highest));
    while (layer > 0) {
        const VoxelRecord record = readCell({cell.x, layer, cell.z});
        if (!record.isEmpty() && record.material != VoxelRecord::kWaterMaterial) {
            break;
        }
        --layer;
    }
    // Layer 0 is returned without being examined, and a map without layers, where the search
    // starts at -1, also gives 0.
    return {cell.x, std::max(layer, 0), cell.z};
}

bool bridge::isNearGround(const Vec3f& point, float tolerance) const {
    const Vec3i ground = findGroundCell(worldToGrid(point));
    // With cellSize 1, a ground cell in layer 3 has its centre at 3.5, which is floored to 3, so
    // groundHeight examines layer 3 itself. The comparison below is strict, so a tolerance of 0
    // never passes.
    const Vec3f probe{point.x, static_cast<float>(floorFast(gridToWorld(ground).y)), point.z};
    return std::fabs(point.y - groundHeight(probe)) < tolerance;
}

// Codes 5 to 16 and 21 to 28 move along both axes, in a direction that repeats every four codes;
// 29 to 32 move along one. The flag matters only for 13 to 16, which it holds in place. With
// cellSize 4, code 14 without the flag moves x by 1 and z by -1.
Vec3f bridge::quarterNudge(int collisionCode, bool flag, const Vec3f& point) const {
    const float quarter = static_cast<float>(cellSize) / 4.0f;
    const auto nudged = [&](float dx, float dz) { return Vec3f{point.x + dx, point.y, point.z + dz}; };
    switch (collisionCode) {
        case 13:
            return flag ? point : nudged(quarter, quarter);
        case 5:
        case 9:
        case 21:
        case 25:
            return nudged(quarter, quarter);
        case 14:
            return flag ? point : nudged(quarter, -quarter);
        case 6:
        case 10:
        case 22:
        case 26:
            return nudged(quarter, -quarter);
        case 15:
            return flag ? point : nudged(-quarter, -quarter);
        case 7:
        case 11:
        case 23:
        case 27:
            return nudged(-quarter, -quarter);
        case 16:
            return flag ? point : nudged(-quarter, quarter);
        case 8:
        case 12:
        case 24:
        case 28:
            return nudged(-quarter, quarter);
        case 30:
            return nudged(quarter, 0.0f);
        case 32:
            return nudged(-quarter, 0.0f);
        case 29:
            return nudged(0.0f, quarter);
        case 31:
            return nudged(0.0f, -quarter);
        default:
            return point;
    }
}

int bridge::canStep(const Vec3i& from, const Vec3i& to, bool verbose) const {
    return StepRule(*this).judge(from, to, verbose);
}

bool bridge::saveLayer(const std::string& layerText, int layer) const {
    // The preset text is what gets logged when there is no folder to report its own reason. Only
    // the file is written; the layers in memory stay as they are.
    std::string error = "the map has no folder";
    if (!folder || !folder->saveLayer(layerText, layer, error)) {
        BW_LOG(log, error, logger::kError);
        return false;
    }
    return true;
}

void bridge::printMap(int layer) const {
    if (layer < 0 || layer >= getLayerCount()) {
        BW_LOG(log, "layer does not exist", logger::kError);
        return;
    }
    const std::string& text = layers[static_cast<std::size_t>(layer)];
    const std::string label = " LAYER <";
    // Negative counts are clamped because a map narrower than 6 cells would ask for them. At width
    // 20 the heading is 14 + 8 + 2 + 2 + 14 = 40 characters for a two-digit layer.
    const auto fill = [](int count) {
        return std::string(static_cast<std::size_t>(std::max(count, 0)), '=');
    };
    // The label and the closing line feed each right-aligned in "=".
    std::string page = fill(width + 2 - static_cast<int>(label.size())) + label + logger::zeroPad(layer, 2) +
                       "> " + fill(width - 6) + "\n";
    const std::size_t rowLength = static_cast<std::size_t>(width) * kCharsPerVoxel;
    for (std::size_t start = 0;; start += rowLength) {
        // The last piece takes whatever text remains, so a short layer still prints and an exact
        // fit adds no blank row.
        if (start + rowLength >= text.size()) {
            page += text.substr(std::min(start, text.size())) + "\n";
            break;
        }
        page += text.substr(start, rowLength) + "\n";
    }
    ConsoleOutput::write(page);
}

void bridge::printAllLayers() const {
    for (int layer = 0; layer < getLayerCount(); ++layer) {
        printMap(layer);
    }
}
