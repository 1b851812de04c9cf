/*
 * Lets the player try graphics settings and keep or lose them, by moving values between three
 * copies. The widgets edit the pending copy, APPLY puts it on the window and renderer and makes it
 * the applied copy, and CONFIRM makes the applied copy the saved one and writes it. If the
 * countdown runs out first, the saved copy is applied again. Each frame drawSettings compares the
 * copies to choose what the bottom row shows. init must come first, because it fills the lists
 * that the combo indices point into.
 */
#include "graphics_settings_window.h"

#include <imgui.h>

#include <algorithm>

#include "drawing_kit.h"
#include "engine/engine_window_viewport.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/window_manager.h"
#include "graphics_settings_file.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "platform/desktop.h"
#include "widget_kit.h"

namespace {

// A relative path, so it is looked up in the process's working directory.
constexpr const char* kSettingsFile = "igs.cfg";
// Room left under the usable area for the window's title bar.
constexpr int kTitleBarAllowance = 32;
// Where a centred window's client area starts at the least, below its title bar.
constexpr int kTopClientOffset = 31;

constexpr std::pair<int, int> kOfferedResolutions[] = {
    {1280, 720},  {1920, 1080}, {2560, 1440}, {3840, 2160}, {5120, 2880}, {1280, 800},
    {1920, 1200}, {2560, 1600}, {2560, 1080}, {3440, 1440}, {5120, 2160},
};

// The first position of the entry, or -1 when it is not in the list.
template <typename Entry>
int indexOf(const std::vector<Entry>& list, const Entry& wanted) {
    const auto found = std::find(list.begin(), list.end(), wanted);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

// Loads the saved settings but does not put them on the window; that takes a call of
// applySettings. The lists are appended to, so a second call would double the resolutions.
void GraphicsSettingsWindow::init(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    for (const auto& [width, height] : kOfferedResolutions) {
        // Both sides must fit: a 1920x1080 screen is offered 1280x720, 1920x1080 and 1280x800, but
        // not 1920x1200 or 2560x1080. Sizes and labels are added together because one index serves
        // both lists.
        if (width <= screenWidth && height <= screenHeight) {
            resolutions_.emplace_back(width, height);
            resolutionLabels_.push_back(std::to_string(width) + "x" + std::to_string(height));
        }
    }
    renderPresets_ = {GraphicsSettingsFile::kStandardPreset, GraphicsSettingsFile::kEnhancedPreset};
    renderPresetLabels_ = {"Standard", "Enhanced"};
    const GraphicsSettingsFile::Loaded loaded =
        GraphicsSettingsFile::load(kSettingsFile, screenWidth, screenHeight);
    savedSettings_ = loaded.settings;
    // A file that is there but cannot be read is left alone.
    if (loaded.readable) {
        std::string error;
        // Writing back creates an absent file and replaces damaged values with the defaults now in
        // use. The result is ignored because save logs a failure itself.
        GraphicsSettingsFile::save(kSettingsFile, savedSettings_, error);
    }
}

// Leaves pending equal to applied, so a revert also drops edits not yet applied. The argument is a
// copy, which stays intact while the members it may have come from are overwritten; it is moved
// from only at the end.
void GraphicsSettingsWindow::applySettings(GraphicsSettings settings) {
    setWindowSize(settings.width, settings.height, settings.fullscreen, false);
    engine::Render::loadSettings(settings.fidelity.c_str());
    // A size or preset outside the lists selects no entry rather than a wrong one.
    resolutionIndex_ = indexOf(resolutions_, std::pair<int, int>(settings.width, settings.height));
    graphicsIndex_ = indexOf(renderPresets_, settings.fidelity);
    fullscreenCheck_ = settings.fullscreen;
    appliedSettings_ = settings;
    pendingSettings_ = std::move(settings);
}

void GraphicsSettingsWindow::confirmSettings() {
    // Set before the write and kept if that fails, so applied and saved match, the countdown ends
    // and the failure text gets its turn in the row.
    savedSettings_ = appliedSettings_;
    std::string error;
    saveFailed_ = !GraphicsSettingsFile::save(kSettingsFile, savedSettings_, error);
    // The player is told in the window; the settings stay in force for this run.
    if (!saveFailed_) {
        settingsOpen_ = false;
    }
}

void GraphicsSettingsWindow::setWindowSize(int width, int height, bool fullscreen, bool borderless) const {
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    if (!window) {
        return;
    }
    if (fullscreen) {
        window->enableFullscreen(-1, -1);
        window->setClientSize({width, height});
        return;
    }
    // With a usable height of 1040, a 1080 high window is cut to 1008. If nothing positive is left
    // after the allowance, the requested height is kept.
    const int usableHeight = Desktop::getUsableArea().height - kTitleBarAllowance;
    window->disableFullscreen();
    window->setBordersEnabled(!borderless);
    window->setClientSize(
        {std::min(width, screenWidth_), usableHeight > 0 ? std::min(height, usableHeight) : height});
    // Centred by the requested size, not the cut one. 1280x720 on a 1920x1080 screen goes to 320,
    // 211, and 1920x1080 goes to 0, 31; the lower bounds keep a larger window's left edge and
    // title bar on the screen.
    window->setClientPosition(
        {std::max(screenWidth_ / 2 - width / 2, 0),
         std::max(screenHeight_ / 2 - height / 2 + kTopClientOffset, kTopClientOffset)});
}

void GraphicsSettingsWindow::drawSettings(int elapsedMs) {
    if (engine::Input::isKeyDown(engine::Input::KEY_ESC)) {
        settingsOpen_ = !settingsOpen_;
        // Closing drops the failure text but keeps pending edits and the remaining countdown, so
        // reopening continues where the player left off.
        if (!settingsOpen_) {
            saveFailed_ = false;
        }
    }
    if (!settingsOpen_) {
        return;
    }
    const float margin = sizing_.scaled(8);
    const float gap = sizing_.scaled(4);
    const float row = sizing_.scaled(32);
    const float width = sizing_.scaled(480) + 2.0f * margin;
    // Three setting rows and one button row, with a gap above, between and below them. At a scale
    // of 1 that is 16 + 20 + 128 = 164 pixels.
    const float height = 2.0f * margin + 5.0f * gap + 4.0f * row;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##match.settings", ImguiWindow::standardFlags(),
                             {display.x / 2.0f - width / 2.0f, display.y / 2.0f - height / 2.0f},
                             {width, height});
    DrawingKit::drawBox(margin, margin, width - 2.0f * margin, height - 2.0f * margin,
                        palette::colorGreyDark75, 0.0f, DrawingKit::kAllCorners, palette::colorGreyDark75);
    const int font = sizing_.getFontIndex(19, false);
    const float x = margin + gap;
    float y = margin + gap;
    if (widgets_.styledCombo(x, y, renderPresetLabels_, graphicsIndex_, font, "Graphics",
                             "settings.graphics")) {
        // The index is used unchecked, so the combo must return true only with a listed entry
        // chosen, not with the -1 of an unlisted preset. The same holds for the resolution below.
        pendingSettings_.fidelity = renderPresets_[static_cast<std::size_t>(graphicsIndex_)];
    }
    y += row + gap;
    if (widgets_.styledCombo(x, y, resolutionLabels_, resolutionIndex_, font, "Resolution",
                             "settings.resolution")) {
        const auto [chosenWidth, chosenHeight] = resolutions_[static_cast<std::size_t>(resolutionIndex_)];
        pendingSettings_.width = chosenWidth;
        pendingSettings_.height = chosenHeight;
    }
    y += row + gap;
    if (widgets_.styledCheckbox(x, y, fullscreenCheck_, font, "Fullscreen", "settings.fullscreen")) {
        pendingSettings_.fullscreen = fullscreenCheck_;
    }
    y += row + gap;
    const float textWidth = width - 2.0f * margin - 2.0f * gap;
    // Unapplied edits are tested first, so they replace CONFIRM even during a countdown. The
    // countdown is refilled in each such frame and therefore starts in full once the edit is
    // applied.
    if (appliedSettings_.differs(pendingSettings_)) {
        drawRowButton(width, y, "APPLY", [this, pending = pendingSettings_] { applySettings(pending); });
        revertCountdown_ = kRevertCountdownMs;
    } else if (appliedSettings_.differs(savedSettings_)) {
        // Whole seconds, rounded down: 15000 shows 15 and 14984 shows 14.
        DrawingKit::drawText(
            x, y, textWidth, row,
            "Settings will revert in " + std::to_string(revertCountdown_ / 1000) + " seconds",
            palette::colorGoldLight, kAlignMiddleLeft, font, 0);
        drawRowButton(width, y, "CONFIRM", [this] { confirmSettings(); });
        if (revertCountdown_ > 0) {
            revertCountdown_ -= elapsedMs;
            // With 10 ms left and a 16 ms frame the count ends at -6 and the saved settings
            // return. Applied then equals saved, so this branch is not entered again for them.
            if (revertCountdown_ <= 0) {
                applySettings(savedSettings_);
            }
        }
    } else if (saveFailed_) {
        DrawingKit::drawText(x, y, textWidth, row, "Settings could not be saved", palette::colorRedLight,
                             kAlignMiddleLeft, font, 0);
    }
}

void GraphicsSettingsWindow::drawRowButton(float windowWidth, float y, const char* text,
                                           const std::function<void()>& onClick) {
    const float height = sizing_.scaled(32);
    // Measured in the font the button draws it in.
    ImGui::PushFont(
        DrawingKit::font(sizing_.getFontIndex(InterfaceSizing::fontSizeFor(static_cast<int>(height)), true)));
    // CalcTextSize measures in the font pushed last, so it has to run before the pop. The width
    // sets the left edge: at a scale of 1, a 60 pixel label makes an 84 pixel button, which starts
    // at 400 in the 496 pixel window.
    const float width = ImGui::CalcTextSize(text).x + sizing_.scaled(24);
    ImGui::PopFont();
    widgets_.styledButton(WidgetKit::standardButton(palette::colorGreenLight),
                          windowWidth - width - sizing_.scaled(8) - sizing_.scaled(4), y, width, height,
                          widgets_.uniqueLabel(text), onClick);
}
