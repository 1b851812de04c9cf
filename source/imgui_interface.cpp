#include "imgui_interface.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "console_output.h"
#include "engine/engine_window_viewport.h"
#include "engine/render.h"
#include "engine/window_manager.h"
#include "graphics_settings_file.h"
#include "imgui_impl_unigine.h"
#include "interface_view.h"
#include "logger.h"
#include "platform/desktop.h"

namespace {

constexpr const char* kSettingsFile = "igs.cfg";
constexpr int kDpiRefreshPeriodMs = 5000;
constexpr float kDesignDpi = 96.0f;
// Room left under the usable area for the window's title bar.
constexpr int kTitleBarAllowance = 32;
// Where a centred window's client area starts at the least, below its title bar.
constexpr int kTopClientOffset = 31;

constexpr std::pair<int, int> kOfferedResolutions[] = {
    {1280, 720},  {1920, 1080}, {2560, 1440}, {3840, 2160}, {5120, 2880}, {1280, 800},
    {1920, 1200}, {2560, 1600}, {2560, 1080}, {3440, 1440}, {5120, 2160},
};

void printLine(const std::string& text) {
    ConsoleOutput::write(text + "\n");
}

}  // namespace

ImguiInterface::ImguiInterface(InterfaceView& owner) : view(owner) {
    init();
    applyWindowMode(false);
}

ImguiInterface::~ImguiInterface() {
    ImGui_ImplUnigine_Shutdown();
}

void ImguiInterface::init() {
    screenWidth = Desktop::getScreenWidth();
    screenHeight = Desktop::getScreenHeight();
    for (const auto& [width, height] : kOfferedResolutions) {
        if (width <= screenWidth && height <= screenHeight) {
            resolutions.emplace_back(width, height);
            resolutionLabels.push_back(std::to_string(width) + "x" + std::to_string(height));
        }
    }
    renderPresets = {GraphicsSettingsFile::kStandardPreset, GraphicsSettingsFile::kEnhancedPreset};
    guiReady = ImGui_ImplUnigine_Init();
    skillBarOrder = {0, 2, 6, 7, 8, 3, 1};
    for (int slot = 0; slot < 3; ++slot) {
        SkillSlot empty;
        empty.slotIndex = slot;
        loadout.push_back(empty);
    }
    loadSettingsFile();
}

void ImguiInterface::loadSettingsFile() {
    const GraphicsSettingsFile::Loaded loaded = GraphicsSettingsFile::load(kSettingsFile, screenWidth, screenHeight);
    savedSettings = loaded.settings;
    if (loaded.readable) {
        std::string error;
        GraphicsSettingsFile::save(kSettingsFile, savedSettings, error);
    }
}

void ImguiInterface::update(int elapsedMs) {
    if (!guiReady) {
        return;
    }
    labelCounter = 0;
    refreshDpiScale(elapsedMs);
    ImGui_ImplUnigine_NewFrame();
    drawScreen(elapsedMs);
    ImGui_ImplUnigine_Render();
}

void ImguiInterface::refreshDpiScale(int elapsedMs) {
    dpiRefreshRemaining -= elapsedMs;
    if (dpiRefreshRemaining < 0) {
        dpiRefreshRemaining = kDpiRefreshPeriodMs;
        sizing.setScale(dpiScale());
    }
}

void ImguiInterface::drawScreen(int /*elapsedMs*/) {
    // The sign-in screen and its data load come with the web flow; the lobby's friends, loadout
    // and groups windows, and the match HUD, come with their own screens.
    if (getWebStatus() != 3) {
        // The next "Found game" starts a fresh countdown.
        gameFoundShown = false;
    }
}

void ImguiInterface::setScreen(int id) {
    if (id == screenId) {
        return;
    }
    printLine("setScreen, screenID <" + std::to_string(id) + ">");
    screenId = id;
    view.setScreenId(id);
    if (id == kMatchScreen) {
        applyWindowMode(true);
        return;
    }
    applyWindowMode(false);
    if (id == kLobbyScreen && view.getUserName() != userName) {
        view.setUserName(userName);
    }
}

void ImguiInterface::setGameResult(int result) {
    resultDraw = result == 0;
    resultWin = result == 1;
    resultLoss = result == 2;
    resultFade = 500;
    resultShown = true;
}

void ImguiInterface::setTeamScores(std::string score1, std::string score2) {
    teamScore1 = std::move(score1);
    teamScore2 = std::move(score2);
}

void ImguiInterface::setGameTime(int elapsedMs) {
    matchClock.setGameTime(elapsedMs, std::chrono::steady_clock::now());
}

const std::string& ImguiInterface::getGameTimeText() {
    clockText = matchClock.text(std::chrono::steady_clock::now());
    return clockText;
}

void ImguiInterface::setSkillCooldowns(std::vector<int> cooldowns) {
    skillCooldowns = std::move(cooldowns);
}

void ImguiInterface::setSkillCharges(std::map<int, int> charges) {
    skillCharges = std::move(charges);
}

void ImguiInterface::setScoreboard(std::vector<ScoreboardRow> rows) {
    scoreboardRows = std::move(rows);
}

int ImguiInterface::getSkillCooldown(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= skillCooldowns.size()) {
        return 999;
    }
    return skillCooldowns[static_cast<std::size_t>(index)];
}

int ImguiInterface::getSkillRange(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= loadout.size()) {
        return -1;
    }
    const SkillSlot& equipped = loadout[static_cast<std::size_t>(slot)];
    // The spiral's range is counted in turns, not in thirds.
    return equipped.icon == 5 ? equipped.rangeIndex + 1 : (equipped.rangeIndex + 1) * 3;
}

void ImguiInterface::serverEquipSkill(int slotIndex, SkillRecord record) {
    printLine("server equip skill to slot <" + std::to_string(slotIndex) + ">");
    printLine("COMMAND_EQUIP_SKILL, slotIndex <" + std::to_string(slotIndex) + "> colorIndex <" +
              std::to_string(record.colorIndex) + "> amountIndex <" + std::to_string(record.amountIndex) +
              "> rangeIndex <" + std::to_string(record.rangeIndex) + "> typeIndex <" +
              std::to_string(record.typeIndex) + ">");
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= loadout.size()) {
        return;
    }
    SkillSlot& slot = loadout[static_cast<std::size_t>(slotIndex)];
    slot.color = vocabulary.getCardColor(record.colorIndex);
    slot.icon = record.typeIndex + 1;
    slot.amountIndex = record.amountIndex;
    slot.rangeIndex = record.rangeIndex;
    slot.id = record.id;
}

void ImguiInterface::resetGameState() {
    // The chat's lines and the inventory reload come with the chat widget and the web flow.
    teamScore1 = "0";
    teamScore2 = "0";
    clockText = "00:00";
    matchClock.reset();
    resultDraw = false;
    resultWin = false;
    resultLoss = false;
    skillEditorShown = false;
    resultShown = false;
    // A new match must not show the last one's HUD values.
    skillCooldowns.clear();
    skillCharges.clear();
    skillFlash.clear();
    scoreboardRows.clear();
    emotes.clear();
    healthTrails.clear();
}

void ImguiInterface::setEmote(const std::string& sender, std::string word, int remainingMs) {
    emotes[sender] = {std::move(word), remainingMs};
}

int ImguiInterface::getWebStatus() {
    std::lock_guard<std::mutex> lock(webStatusMutex);
    return webStatus;
}

void ImguiInterface::setWebStatus(int status) {
    std::lock_guard<std::mutex> lock(webStatusMutex);
    webStatus = status;
}

float ImguiInterface::dpiScale() const {
    const std::optional<float> dpi = Desktop::getWindowDpi();
    if (!dpi || !std::isfinite(*dpi) || !(*dpi > 0.0f)) {
        return sizing.getScale();
    }
    // A display reporting under 96 DPI would shrink fonts to nothing.
    return std::max(*dpi / kDesignDpi, 1.0f);
}

float ImguiInterface::scaled(float value) {
    if (sizing.scaleChanged()) {
        // The cache takes the new scale first: the window mode below asks for sizes too.
        sizing.scaled(value);
        if (screenId != kMatchScreen) {
            applyWindowMode(false);
        }
    }
    return sizing.scaled(value);
}

int ImguiInterface::getFontIndex(int pixels, bool bold) {
    return sizing.getFontIndex(pixels, bold);
}

std::string ImguiInterface::uniqueLabel(const std::string& label) {
    return label + "##" + std::to_string(labelCounter++);
}

void ImguiInterface::applyWindowMode(bool matchScreen) {
    if (matchScreen) {
        applySettings(savedSettings);
        return;
    }
    setWindowSize(static_cast<int>(scaled(1280)), static_cast<int>(scaled(720)), false, false);
}

void ImguiInterface::applySettings(GraphicsSettings settings) {
    setWindowSize(settings.width, settings.height, settings.fullscreen, false);
    engine::Render::loadSettings(settings.fidelity.c_str());
    const auto resolution = std::find(resolutions.begin(), resolutions.end(),
                                      std::pair<int, int>(settings.width, settings.height));
    resolutionIndex = resolution == resolutions.end() ? -1 : static_cast<int>(resolution - resolutions.begin());
    const auto preset = std::find(renderPresets.begin(), renderPresets.end(), settings.fidelity);
    graphicsIndex = preset == renderPresets.end() ? -1 : static_cast<int>(preset - renderPresets.begin());
    fullscreenCheck = settings.fullscreen;
    appliedSettings = settings;
    pendingSettings = std::move(settings);
}

void ImguiInterface::setWindowSize(int width, int height, bool fullscreen, bool borderless) {
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    if (!window) {
        return;
    }
    if (fullscreen) {
        window->enableFullscreen(-1, -1);
        window->setClientSize({width, height});
        return;
    }
    const int usableHeight = Desktop::getUsableArea().height - kTitleBarAllowance;
    window->disableFullscreen();
    window->setBordersEnabled(!borderless);
    window->setClientSize({std::min(width, screenWidth), usableHeight > 0 ? std::min(height, usableHeight) : height});
    window->setClientPosition({std::max(screenWidth / 2 - width / 2, 0),
                               std::max(screenHeight / 2 - height / 2 + kTopClientOffset, kTopClientOffset)});
}
