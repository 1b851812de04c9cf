#pragma once

#include "vec3i.h"
#include "voxel_record.h"

// One voxel change waiting for the main thread; the empty record empties the cell.
struct VoxelChange {
    VoxelRecord record;
    // x column, y layer, z row.
    Vec3i cell;
};
