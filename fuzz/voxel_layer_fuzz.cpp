// Map folders as they lie on disk: the input becomes the layer files of a named
// map (split at '|', the first byte choosing the map's size), which is loaded,
// walked cell by cell, asked the height questions over every column and saved back.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bridge.h"

namespace {

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A private resource tree, removed when the fuzzer exits: two shapes with every
// kind of table, two textures each.
struct ResourceTree {
    ResourceTree();
    ~ResourceTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

ResourceTree::ResourceTree()
    : root(std::filesystem::temp_directory_path() / ("voxel-layer-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(root);
    for (const char* shape : {"00_cube", "01_ramp"}) {
        const std::string name = std::string(shape) + ".rg";
        writeFile(root / "shapes" / (std::string(shape) + ".mesh"), "");
        writeFile(root / "rotations" / name, "0 0 0\n0 0 90\n180 0 0\n");
        writeFile(root / "rotations_ramps" / name, "1 0 0\n");
        writeFile(root / "rotations_collisions" / name, "0 9 13\n");
        writeFile(root / "collisions" / name, shape[1] == '0' ? "0 33 134\n" : "2 1 102\n");
        writeFile(root / "rotations_mirrored" / name, "1 0 2\n");
    }
    for (const char* folder : {"img/tx1", "img/tx2"}) {
        writeFile(root / folder / "00_a.mat", "");
        writeFile(root / folder / "01_b.mat", "");
    }
    writeFile(root / "materials.rg", "1 0 1\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ResourceTree tree;
    const std::filesystem::path& root = tree.root;
    if (size == 0) {
        return 0;
    }
    const int width = 1 + (data[0] & 7);
    const int depth = 1 + ((data[0] >> 3) & 7);
    const std::filesystem::path folder =
        root / "maps" / "fuzz" / (std::to_string(width) + "x" + std::to_string(depth));
    std::filesystem::remove_all(folder);

    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (int layer = 0; !rest.empty() && layer < 4; ++layer) {
        const std::size_t end = std::min(rest.find('|'), rest.size());
        // Layers 0, 2, 5 and 9: gaps between them are filled with empty layers.
        writeFile(folder / MapFolder::layerFileName(layer * (layer + 3) / 2), rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    std::string error;
    const std::unique_ptr<bridge> map = bridge::createNamed("fuzz", width, depth, 1, root.string(), error);
    if (!map) {
        return 0;
    }
    Vec3i cell;
    VoxelRecord record;
    for (int index = 0; index >= 0;) {
        map->nextVoxel(index, cell, record);
        if (index >= 0) {
            const Vec3f centre = map->gridToWorld(cell);
            (void)map->groundHeight(centre);
            (void)map->isInsideSolid(centre);
            (void)map->isNearGround(centre, 0.01f);
            (void)map->getVoxelData(record);
            map->createVoxel(cell, VoxelRecord{1, 1, 1, 1, 1}, (index & 1) != 0);
        }
    }
    for (int layer = 0; layer < map->getLayerCount(); ++layer) {
        map->saveLayer(map->getLayers()[static_cast<std::size_t>(layer)], layer);
    }
    return 0;
}
