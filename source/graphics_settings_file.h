#pragma once

#include <string>
#include <string_view>

#include "graphics_settings.h"

// The settings file "igs.cfg": four lines "key=value", height first.
class GraphicsSettingsFile {
  public:
    static constexpr const char* kStandardPreset = "../data/lowlowlow.render";
    static constexpr const char* kEnhancedPreset = "../data/highhighhigh.render";

    struct Loaded {
        GraphicsSettings settings;
        // False when the file exists but cannot be read: it is then left as it is.
        bool readable = true;
    };

    // The file's settings; the screen size, fullscreen and the standard preset when it has no
    // usable size. A preset other than the two known ones becomes the standard one.
    static Loaded load(const std::string& path, int screenWidth, int screenHeight);
    // The settings as the file holds them.
    static GraphicsSettings parse(std::string_view text, int screenWidth, int screenHeight);
    static std::string format(const GraphicsSettings& settings);
    // Replaces the file whole; on failure returns false with the reason.
    static bool save(const std::string& path, const GraphicsSettings& settings, std::string& error);
};
