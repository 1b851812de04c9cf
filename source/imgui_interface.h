#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "card_vocabulary.h"
#include "graphics_settings.h"
#include "interface_sizing.h"
#include "match_clock.h"
#include "scoreboard_row.h"
#include "skill_record.h"
#include "skill_slot.h"

class InterfaceView;

// The client's whole user interface, drawn with the GUI library once per engine frame: the
// screens, what they show, and the graphics settings. Main thread only.
class ImguiInterface {
  public:
    // Screens.
    static constexpr int kSignInScreen = 0;
    static constexpr int kLobbyScreen = 1;
    static constexpr int kMatchScreen = 3;

    explicit ImguiInterface(InterfaceView& view);
    ~ImguiInterface();
    ImguiInterface(const ImguiInterface&) = delete;
    ImguiInterface& operator=(const ImguiInterface&) = delete;

    // One GUI frame: the current screen, drawn at the end of the engine's screen.
    void update(int elapsedMs);

    void setScreen(int screenId);
    int getScreenId() const { return screenId; }

    // Match values; each setter replaces the whole value.
    void setGameResult(int result);
    void setTeamScores(std::string score1, std::string score2);
    void setGameTime(int elapsedMs);
    const std::string& getGameTimeText();
    void setSkillCooldowns(std::vector<int> cooldowns);
    void setSkillCharges(std::map<int, int> charges);
    void setScoreboard(std::vector<ScoreboardRow> rows);
    // The cooldown entry, 999 past the list.
    int getSkillCooldown(int index) const;
    // The range of a loadout slot's card; -1 past the loadout.
    int getSkillRange(int slot) const;
    void serverEquipSkill(int slotIndex, SkillRecord record);
    void toggleSkillEditor() { skillEditorShown = !skillEditorShown; }
    // The end of a match: scores, clock, result and the HUD's values back to their start.
    void resetGameState();

    bool isSettingsOpen() const { return settingsOpen; }
    const std::vector<std::pair<std::string, std::string>>& getSkins() const { return skins; }
    void setFps(int value) { fps = value; }
    void setPing(int value) { ping = value; }
    // Sender name to (emote word, remaining ms).
    void setEmote(const std::string& sender, std::string word, int remainingMs);

    // The card vocabulary, for the lobby scene's cards.
    std::string getCardTitle(int colorIndex, int amountIndex, int rangeIndex, int pathIndex) const {
        return vocabulary.getCardTitle(colorIndex, amountIndex, rangeIndex, pathIndex);
    }
    std::string getEffectText(int colorIndex) const { return vocabulary.getEffectText(colorIndex); }
    std::string getColorAssetName(int colorIndex) const { return vocabulary.getColorAssetName(colorIndex); }
    std::string getPathAssetName(int pathIndex) const { return vocabulary.getPathAssetName(pathIndex); }
    std::string getSkillName(int colorIndex, int amountIndex, int rangeIndex, int pathIndex) const {
        return vocabulary.getSkillName(colorIndex, amountIndex, rangeIndex, pathIndex);
    }

    int getWebStatus();
    void setWebStatus(int status);

    // Sizing: every design size goes through scaled, every font through getFontIndex.
    float dpiScale() const;
    float scaled(float value);
    int getFontIndex(int pixels, bool bold);
    static int fontSizeFor(int height) { return InterfaceSizing::fontSizeFor(height); }
    std::string uniqueLabel(const std::string& label);

    // Window mode: the saved settings on the match screen, else a DPI-scaled 1280 x 720 window.
    void applyWindowMode(bool matchScreen);
    void applySettings(GraphicsSettings settings);
    void setWindowSize(int width, int height, bool fullscreen, bool borderless);

    const GraphicsSettings& getSavedSettings() const { return savedSettings; }
    const GraphicsSettings& getAppliedSettings() const { return appliedSettings; }

  private:
    void init();
    void drawScreen(int elapsedMs);
    void refreshDpiScale(int elapsedMs);
    void loadSettingsFile();

    InterfaceView& view;
    // False when the GUI could not start; nothing is drawn then.
    bool guiReady = false;

    int fps = 60;
    int ping = 10;
    std::string clockText = "00:00";
    std::string teamScore1 = "0";
    std::string teamScore2 = "0";
    std::map<std::string, std::pair<std::string, int>> emotes;
    std::vector<std::pair<std::string, std::string>> skins;
    bool settingsOpen = false;
    std::vector<ScoreboardRow> scoreboardRows;
    std::mutex webStatusMutex;
    int webStatus = 0;
    std::string userName;
    bool resultShown = false;
    std::atomic<int> screenId{kSignInScreen};
    int resultFade = 0;
    bool resultDraw = false;
    bool resultWin = false;
    bool resultLoss = false;
    MatchClock matchClock;
    std::vector<SkillSlot> loadout;
    std::vector<SkillSlot> ownedSkills;
    int labelCounter = 0;
    std::vector<int> skillBarOrder;
    std::map<int, int> skillCharges;
    std::vector<int> skillCooldowns;
    std::map<int, int> skillFlash;
    std::map<std::string, float> healthTrails;
    bool skillEditorShown = false;
    CardVocabulary vocabulary;
    bool gameFoundShown = false;

    InterfaceSizing sizing;
    int dpiRefreshRemaining = 0;

    int screenWidth = 1920;
    int screenHeight = 1080;
    std::vector<std::pair<int, int>> resolutions;
    std::vector<std::string> resolutionLabels;
    std::vector<std::string> renderPresets;
    GraphicsSettings savedSettings;
    GraphicsSettings appliedSettings;
    GraphicsSettings pendingSettings;
    int graphicsIndex = 0;
    int resolutionIndex = 0;
    bool fullscreenCheck = false;
    int revertCountdown = 0;
};
