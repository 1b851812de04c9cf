// The reading of a settings file of arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "source/graphics_settings_file.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

bool usableSide(int pixels) {
    return pixels >= 320 && pixels <= 16384;
}

}  // namespace

// Whatever the file holds, the settings name a window the display can show and a known preset.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GraphicsSettings settings = GraphicsSettingsFile::parse(text, kScreenWidth, kScreenHeight);
    if (!usableSide(settings.width) || !usableSide(settings.height)) {
        std::abort();
    }
    if (settings.fidelity != GraphicsSettingsFile::kStandardPreset &&
        settings.fidelity != GraphicsSettingsFile::kEnhancedPreset) {
        std::abort();
    }
    // What is written reads back as the same settings.
    if (GraphicsSettingsFile::parse(GraphicsSettingsFile::format(settings), 1, 1) != settings) {
        std::abort();
    }
    return 0;
}
