#pragma once

#include <string>

#include "vec3f.h"

// What a voxel record means in resource terms. The empty description (empty
// paths, no rotation, material 0) stands for a record the map refused.
struct VoxelDescription {
    std::string shapePath;
    // Euler angles in degrees, as the engine's rotation from angles takes them.
    Vec3f rotation;
    std::string tx1Path;
    std::string tx2Path;
    int material = 0;

    bool isEmpty() const { return shapePath.empty(); }
};
