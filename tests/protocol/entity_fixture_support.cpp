/*
 * Builds the maps that the entity tests stand on, in code and without reading a map file. A bare
 * map with its shape tables comes first, and the floor, wall and slabs are then placed on it voxel
 * by voxel. A voxel that the map refuses throws, so a broken setup stops the test before its
 * expectations run.
 */
#include "entity_fixture.h"

#include <stdexcept>

namespace {

constexpr int kFullBlockCollision = 0;
constexpr int kHalfSlabCollision = 33;

void place(bridge& map, const Vec3i& cell, int shape) {
    if (!map.createVoxel(cell, VoxelRecord{.shape = shape, .material = 1}, false)) {
        throw std::logic_error("fixture voxel refused at " + cell.toString());
    }
}

}  // namespace

std::unique_ptr<bridge> EntityFixture::emptyMap() {
    ResourceTables tables;
    // Shape tables are parallel: entry 0 describes the block and entry 1 the slab. A new shape
    // needs an entry in each of them, at the same index.
    tables.shapes = {"res/shapes/block", "res/shapes/slab"};
    tables.tx1Files = {"res/img/tx1/stone"};
    tables.tx2Files = {"res/img/tx2/moss"};
    tables.rotations = {{Vec3f{}}, {Vec3f{}}};
    tables.rotationsRamps = {{}, {}};
    tables.rotationsCollisions = {{0}, {0}};
    tables.collisions = {{kFullBlockCollision}, {kHalfSlabCollision}};
    tables.rotationsMirrored = {{0}, {0}};
    return std::make_unique<bridge>(32, 32, 1, std::move(tables));
}

std::unique_ptr<bridge> EntityFixture::motionMap() {
    auto map = emptyMap();
    for (int x = 0; x < 32; ++x) {
        for (int z = 0; z < 32; ++z) {
            // Skipping two of 32 columns leaves 30 * 32 = 960 floor voxels; the wall adds 3 * 32 =
            // 96.
            if (x != 10 && x != 11) {
                place(*map, {x, 0, z}, 0);
            }
            if (x == 21) {
                for (int layer = 1; layer <= 3; ++layer) {
                    place(*map, {x, layer, z}, 0);
                }
            }
        }
    }
    return map;
}

void EntityFixture::addSlab(bridge& map, float x, float z) {
    Vec3i cell = map.worldToGrid({x, 0.0f, z});
    // The lookup is made at floor height, so the layer is set by hand to 1, directly on top of the
    // floor in layer 0.
    cell.y = 1;
    place(map, cell, 1);
}
