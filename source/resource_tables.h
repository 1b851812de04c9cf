#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vec3f.h"

// The tables that give a voxel record's indexes their meaning, loaded once
// from the res/ folder. The per-shape tables are matched to the shapes by the
// sorted order of their files.
struct ResourceTables {
    // Each listed folder contributes at most this many entries.
    static constexpr std::size_t kMaxEntries = 16;

    std::vector<std::string> shapes;
    std::vector<std::string> tx1Files;
    std::vector<std::string> tx2Files;
    // Per shape, its rotations as Euler angles in degrees.
    std::vector<std::vector<Vec3f>> rotations;
    // Per shape; kept for the map data, nothing consults it.
    std::vector<std::vector<int>> rotationsRamps;
    // Per shape and rotation, where in the column a walker may stand.
    std::vector<std::vector<int>> rotationsCollisions;
    // Per shape and rotation, the collision code of the solid.
    std::vector<std::vector<int>> collisions;
    // Per shape and rotation, the rotation of the same voxel mirrored through the map's centre.
    std::vector<std::vector<int>> rotationsMirrored;
    // Consecutive (tx1, tx2, material) triples: the map editor's brush presets.
    std::vector<int> materials;

    // Reads the tables under `root` (normally "res"). Nothing, with the reason
    // in `error`, when a folder cannot be listed or the brush presets are
    // missing; tables that do not fit the shapes are logged and still loaded.
    static std::optional<ResourceTables> load(const std::string& root, std::string& error);

    // The entries of a folder as "folder/name", sorted, at most `limit`.
    static bool listFolder(const std::string& folder, std::size_t limit, std::vector<std::string>& paths,
                           std::string& error);

    // Checked lookups; nothing when the shape or rotation has no entry.
    const std::vector<Vec3f>* rotationsOf(int shape) const;
    std::optional<int> collisionCode(int shape, int rotation) const;
    std::optional<int> footprintCode(int shape, int rotation) const;
};
