// Node, material and clip files as they might lie in a data folder: the input is
// split at '|' into a node file, a material and an animation clip that the node
// file may name, all loaded into a headless scene and deleted again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation_clip.h"
#include "engine/materials.h"
#include "engine/node_file.h"
#include "engine/testing.h"
#include "fuzz/headless_data_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const HeadlessDataFolder folder("engine-data-fuzz");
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
