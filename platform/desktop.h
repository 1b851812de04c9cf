#pragma once

#include <optional>

struct DesktopArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DesktopArea&) const = default;
};

// What the desktop looks like to the client window.
struct DesktopMetrics {
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The screen less the task bar.
    DesktopArea usableArea{0, 0, 1920, 1040};
    // Empty when the client window has no focus or its display does not say.
    std::optional<float> windowDpi = 96.0f;
};

// Where the metrics come from; the SDL backend installs one that asks the display.
class DesktopSource {
  public:
    virtual ~DesktopSource() = default;
    virtual DesktopMetrics read() const = 0;
};

// Primary screen size, usable area and the DPI of the client's own window. Without a source
// (headless) it answers fixed values: 1920 x 1080, a 40-pixel task bar, 96 DPI.
class Desktop {
  public:
    static int getScreenWidth();
    static int getScreenHeight();
    static DesktopArea getUsableArea();
    static std::optional<float> getWindowDpi();

    // The source must outlive its use; null returns to the fixed values.
    static void setSource(const DesktopSource* source);
    // The values answered while no source is set.
    static void setFixedMetrics(const DesktopMetrics& metrics);
};
