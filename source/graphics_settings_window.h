#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics_settings.h"

class InterfaceSizing;
class WidgetKit;

// The player's graphics settings: the saved ones of "igs.cfg", those applied to the window and
// renderer, and those being edited in the match screen's settings window, where a change is tried
// at once and reverts after 15 seconds unless confirmed.
class GraphicsSettingsWindow {
  public:
    static constexpr int kRevertCountdownMs = 15000;

    GraphicsSettingsWindow(InterfaceSizing& sizing, WidgetKit& widgets)
        : sizing_(sizing), widgets_(widgets) {}

    // The offered sizes that fit the screen, then the settings file read and written back.
    void init(int screenWidth, int screenHeight);
    void applySettings(GraphicsSettings settings);
    // The applied settings become the saved ones and are written; the window closes unless the
    // file could not be written, which it then says.
    void confirmSettings();
    // The main window at that client size: covering its display, or centred below its title bar
    // and kept on the screen and above the task bar.
    void setWindowSize(int width, int height, bool fullscreen, bool borderless) const;
    // Esc opens and closes it; the revert countdown runs only while it is open.
    void drawSettings(int elapsedMs);

    bool isOpen() const { return settingsOpen_; }
    const GraphicsSettings& getSavedSettings() const { return savedSettings_; }
    const GraphicsSettings& getAppliedSettings() const { return appliedSettings_; }
    const std::vector<std::string>& getResolutionLabels() const { return resolutionLabels_; }

  private:
    void drawRowButton(float windowWidth, float y, const char* text, const std::function<void()>& onClick);

    InterfaceSizing& sizing_;
    WidgetKit& widgets_;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::vector<std::pair<int, int>> resolutions_;
    std::vector<std::string> resolutionLabels_;
    std::vector<std::string> renderPresets_;
    std::vector<std::string> renderPresetLabels_;
    GraphicsSettings savedSettings_;
    GraphicsSettings appliedSettings_;
    GraphicsSettings pendingSettings_;
    bool settingsOpen_ = false;
    int graphicsIndex_ = 0;
    int resolutionIndex_ = 0;
    bool fullscreenCheck_ = false;
    int revertCountdown_ = 0;
    // The last CONFIRM could not write the file; shown until a save succeeds or the window closes.
    bool saveFailed_ = false;
};
