#pragma once

#include <string>

// What the interface's gauges, overlays and minimap know of one shown character, tower, tower
// core or nexus; rebuilt every frame.
struct EntityMarker {
    int type = 0;
    // Map fractions of the render position.
    float mapX = 0.0f;
    float mapZ = 0.0f;
    // Window position of the point above the node.
    float screenX = 0.0f;
    float screenY = 0.0f;
    float health = 0.0f;
    float second = 0.0f;
    bool enemy = false;
    // Dead, or a tower whose health is exactly 0.
    bool down = false;
    std::string name;
    // Standing at the map's parking point.
    bool parked = false;
};
