// Node, material and clip files as they might lie in a data folder: the input is
// split at '|' into a node file, a material and an animation clip that the node
// file may name, all loaded into a headless scene and deleted again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/animation_clip.h"
#include "engine/materials.h"
#include "engine/node_file.h"
#include "engine/testing.h"

namespace {

// A private data folder, removed when the fuzzer exits.
struct DataFolder {
    DataFolder() : root(std::filesystem::temp_directory_path() / ("engine-data-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root);
        std::ofstream(root / "brackwater.world") << R"({"nodes": [{"type": "player_spectator", "name": "cam"}]})";
        engine::testing::startHeadless(root.string());
    }
    ~DataFolder() {
        engine::testing::stop();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void write(const char* name, std::string_view text) const {
        std::ofstream(root / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    std::filesystem::path root;
};

std::string_view nextPart(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    const std::string_view part = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const DataFolder folder;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    folder.write("fuzz.node", nextPart(rest));
    folder.write("fuzz.mat", nextPart(rest));
    folder.write("fuzz.anim", nextPart(rest));
    engine::Materials::clearCache();
    engine::AnimationClip::clearCache();

    if (engine::NodePtr root = engine::NodeFile::load("fuzz.node")) {
        root->deleteLater();
    }
    engine::Materials::findMaterialByPath("fuzz.mat");
    engine::AnimationClip::load("fuzz.anim");
    // Deferred deletions happen at the end of a frame.
    engine::testing::stepFrame();
    return 0;
}
