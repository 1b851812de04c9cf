// res/ tables and map folders as files: the input becomes a small resource tree (the folder
// listings, the per-shape tables, materials.rg and the layer files of one map, names and
// contents alike), which is loaded as a named map and asked a few questions.
//
// Input: a first byte choosing the map's size, then entries split at '|'. An entry's first byte
// picks its folder, the bytes up to '=' name it and the rest is its content; a name ending in
// '/' makes a folder instead of a file. Names keep only characters a file name may hold here.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bridge.h"
#include "fuzz/scratch_folder.h"

namespace {

constexpr std::array<std::string_view, 10> kFolders = {"shapes",
                                                       "img/tx1",
                                                       "img/tx2",
                                                       "rotations",
                                                       "rotations_ramps",
                                                       "rotations_collisions",
                                                       "collisions",
                                                       "rotations_mirrored",
                                                       "",
                                                       "maps/fuzz/"};
constexpr std::size_t kMapFolder = kFolders.size() - 1;
constexpr std::size_t kMaxEntries = 64;
constexpr std::size_t kMaxNameLength = 24;

std::string fileName(std::string_view raw) {
    std::string name;
    for (const char c : raw.substr(0, kMaxNameLength)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-' || c == '.') {
            name += c;
        }
    }
    // "." and ".." would name the folder itself or its parent.
    return std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; }) ? std::string("x") + name
                                                                                  : name;
}

// The tree is rebuilt for every input, in a private folder removed when the fuzzer exits.
struct ResourceTree {
    ResourceTree() : root(scratchFolder("resource-tree-fuzz")) {
        // A loaded map prints its layers; the fuzzer reports on standard error.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            std::abort();
        }
    }
    ~ResourceTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ResourceTree tree;
    if (size == 0) {
        return 0;
    }
    const int width = 1 + (data[0] & 7);
    const int depth = 1 + ((data[0] >> 3) & 7);
    const std::string mapFolder =
        std::string(kFolders[kMapFolder]) + std::to_string(width) + "x" + std::to_string(depth);

    std::error_code ignored;
    std::filesystem::remove_all(tree.root, ignored);
    for (std::size_t folder = 0; folder < kFolders.size(); ++folder) {
        std::filesystem::create_directories(
            tree.root / (folder == kMapFolder ? mapFolder : std::string(kFolders[folder])));
    }
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t entry = 0; !rest.empty() && entry < kMaxEntries; ++entry) {
        const std::size_t end = std::min(rest.find('|'), rest.size());
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (text.empty()) {
            continue;
        }
        const std::size_t folder = static_cast<unsigned char>(text[0]) % kFolders.size();
        text.remove_prefix(1);
        const std::size_t equals = std::min(text.find('='), text.size());
        const bool makesFolder = equals > 0 && text[equals - 1] == '/';
        std::string name = fileName(text.substr(0, equals));
        const std::string_view content = text.substr(std::min(equals + 1, text.size()));
        if (folder == kFolders.size() - 2) {
            name = "materials.rg";
        }
        const std::filesystem::path path =
            tree.root / (folder == kMapFolder ? mapFolder : std::string(kFolders[folder])) / name;
        if (makesFolder) {
            std::filesystem::create_directories(path, ignored);
        } else {
            std::ofstream(path, std::ios::binary)
                .write(content.data(), static_cast<std::streamsize>(content.size()));
        }
    }

    std::string error;
    const std::unique_ptr<bridge> map =
        bridge::createNamed("fuzz", width, depth, 1, tree.root.string(), error);
    if (!map) {
        return 0;
    }
    const Vec3f corner = map->gridToWorld({0, 0, 0});
    const Vec3f farCorner = map->gridToWorld({width - 1, map->getLayerCount(), depth - 1});
    float distance = 0.0f;
    (void)map->hasLineOfSight(corner, farCorner, width + depth + map->getLayerCount(), distance);
    for (int layer = 0; layer < map->getLayerCount(); ++layer) {
        for (int x = 0; x < width; ++x) {
            const Vec3i cell{x, layer, x % depth};
            const VoxelRecord record = map->getVoxel(cell, true);
            (void)map->getVoxelData(record);
            const Vec3f centre = map->gridToWorld(cell);
            (void)map->groundHeight(centre);
            (void)map->isInsideSolid(centre);
            (void)map->canEnterFootprint(x % 16, centre);
        }
    }
    return 0;
}
