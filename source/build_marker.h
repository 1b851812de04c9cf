#pragma once

#include "vec3i.h"

// A turret or nexus marker voxel of the map: its cell and the team it belongs to.
struct BuildMarker {
    Vec3i cell;
    // 1 red, 2 blue.
    int team = 0;

    bool operator==(const BuildMarker& other) const = default;
};
