// Pictures as they might lie in a data folder: the input is written as a PNG file and loaded
// through Image::load, which must refuse what it cannot decode or hold without a crash and
// without memory far beyond the picture it accepts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data_folder.h"
#include "engine/image.h"
#include "fuzz/scratch_folder.h"

namespace {

// A private data folder, removed when the fuzzer exits.
struct PictureFolder {
    PictureFolder() : root(scratchFolder("png-picture-fuzz")) {
        std::filesystem::create_directories(root);
        engine::DataFolder::setRoot(root.string());
    }
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PictureFolder folder;
    std::ofstream(folder.root / "fuzz.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const engine::ImagePtr image = engine::Image::create("fuzz.png");
    if (!image->isLoaded()) {
        return 0;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    const auto pixels = static_cast<int64_t>(width) * height;
    if (width <= 0 || height <= 0 || pixels > engine::Image::kMaxLoadedPixels) {
        std::abort();
    }
    // The corners of what was accepted are readable.
    (void)image->get2D(0, 0);
    (void)image->get2D(width - 1, height - 1);
    return 0;
}
