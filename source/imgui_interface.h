#pragma once

#include <imgui.h>

#include <atomic>
#include <memory>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "card_vocabulary.h"
#include "editor_toolbar.h"
#include "entity_overlays.h"
#include "engine/texture.h"
#include "graphics_settings.h"
#include "graphics_settings_window.h"
#include "help_panel.h"
#include "imgui_chat.h"
#include "imgui_minimap.h"
#include "interface_gauges.h"
#include "interface_sizing.h"
#include "loadout_bar.h"
#include "match_info.h"
#include "minimap_cells.h"
#include "result_window.h"
#include "scoreboard.h"
#include "match_clock.h"
#include "picture_cache.h"
#include "scoreboard_row.h"
#include "skill_bar.h"
#include "skill_editor.h"
#include "skill_record.h"
#include "skill_slot.h"
#include "widget_kit.h"
#include "web_endpoint.h"
#include "web_flow.h"
#include "web_flow_view.h"
#include "web_status_board.h"

class InterfaceView;
class MainThreadMailbox;
class WebFlowScreens;

// The client's whole user interface, drawn with the GUI library once per engine frame: the
// screens, what they show, and the graphics settings. Main thread only.
class ImguiInterface : public MinimapCells {
  public:
    // Screens.
    static constexpr int kSignInScreen = 0;
    static constexpr int kLobbyScreen = 1;
    static constexpr int kMatchScreen = 3;
    // The web status of a found game waiting for the player's answer.
    static constexpr int kFoundGameStatus = 3;
    static constexpr float kGameFoundDurationMs = 9500.0f;

    using ButtonColors = WidgetKit::ButtonColors;
    static ButtonColors standardButton(const ImVec4& hoveredFace) {
        return WidgetKit::standardButton(hoveredFace);
    }

    explicit ImguiInterface(InterfaceView& view);
    // With the web flow: its thread starts as the last step, and the destructor stops it first.
    ImguiInterface(InterfaceView& view, std::unique_ptr<WebFlowView> webView, MainThreadMailbox& mailbox,
                   WebEndpoint endpoint);
    ~ImguiInterface() override;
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
    void setLoadoutSlot(int slotIndex, const SkillRecord& record);
    SkillSlot makeSkillSlot(const SkillRecord& record) const;
    // Only the editor user may build cards.
    void toggleSkillEditor();
    // The GUI sees the left mouse button held.
    bool isMouseDown() const;
    // The end of a match: scores, clock, result and the HUD's values back to their start.
    void resetGameState();

    bool isSettingsOpen() const { return settings.isOpen(); }
    // False when the GUI back end could not start; the program cannot run without it.
    bool isGuiReady() const { return guiReady; }
    const std::vector<std::pair<std::string, std::string>>& getSkins() const { return skins; }
    // The player's skins in the web service's order; each picture is the name + "_profile.png".
    void addSkin(const std::string& name);
    void addOwnedSkill(const SkillRecord& record);
    void setFps(int value) { fps = value; }
    void setPing(int value) { ping = value; }
    // Sender name to (emote word, remaining ms).
    void setEmote(const std::string& sender, std::string word, int remainingMs);

    // Chat: the arguments as ImguiChat::addMessage takes them.
    void addChatMessage(int ownTeam, int senderTeam, std::string sender, std::string text, int key, int id,
                        int channel) {
        chat->addMessage(ownTeam, senderTeam, std::move(sender), std::move(text), key, id, channel);
    }
    void recordChatId(int id, int channel) { chat->recordId(id, channel); }
    // Channel 0's acknowledgement followed by the team's; "" when nothing is to be acknowledged.
    std::string getChatAcknowledgement(int team);
    bool isChatActive() const { return chat->isInputActive(); }

    // Minimap cells.
    void setMinimapCell(int x, int y, int z, int kind) override { minimap->setCell(x, y, z, kind); }
    void clearMinimapCell(int x, int y, int z) override { minimap->clearCell(x, y, z); }

    int getWebStatus() { return webBoard.getWebStatus(); }
    void setWebStatus(int status) { webBoard.setWebStatus(status); }
    WebStatusBoard& getWebBoard() { return webBoard; }
    // Null without the web flow.
    WebFlow* getWebFlow() { return webFlow.get(); }
    WebFlowScreens* getWebScreens() { return webScreens.get(); }
    // Sign-in is done: the lobby for that user.
    void signedIn(const std::string& name);
    // Each loadout slot's id text followed by "/".
    std::string getSkillsText() const;
    // The player is an accepted member of somebody else's party or custom game.
    void setJoinedGroups(bool party, bool custom);
    // Who sends the lobby's queue and game commands (0 join the queue, 1 leave it, 2 accept the
    // found game, 3 reject it).
    void setWebActionHandler(std::function<void(int action)> handler) {
        webActionHandler = std::move(handler);
    }
    // Shows the conversation with that user in place of the lobby tab content.
    void openConversation(const std::string& name);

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
    // "" until the skill editor has a whole selection.
    std::string getSkillEditorName() const;
    const std::vector<engine::TexturePtr>& getIconTextures() const { return iconTextures; }

    // Sizing: every design size goes through scaled, every font through getFontIndex.
    float dpiScale() const;
    float scaled(float value) { return sizing.scaled(value); }
    int getFontIndex(int pixels, bool bold) { return sizing.getFontIndex(pixels, bold); }
    static int fontSizeFor(int height) { return InterfaceSizing::fontSizeFor(height); }
    std::string uniqueLabel(const std::string& label) { return widgets.uniqueLabel(label); }

    // Drawing in the current window (positions relative to it).
    void styledButton(const ButtonColors& colors, float x, float y, float width, float height,
                      const std::string& label, const std::function<void()>& onClick) {
        widgets.styledButton(colors, x, y, width, height, label, onClick);
    }
    bool styledCombo(float x, float y, const std::vector<std::string>& items, int& current, int fontIndex,
                     const std::string& label, const std::string& id) {
        return widgets.styledCombo(x, y, items, current, fontIndex, label, id);
    }
    bool styledCheckbox(float x, float y, bool& value, int fontIndex, const std::string& label,
                        const std::string& id) {
        return widgets.styledCheckbox(x, y, value, fontIndex, label, id);
    }
    void drawTextBox(const ImVec4& fill, float x, float y, float width, float height, const std::string& text,
                     const ImVec4& textColor, int align) {
        widgets.drawTextBox(fill, x, y, width, height, text, textColor, align);
    }
    // A box that stands for a button that cannot be pressed.
    void drawLabelBox(const ImVec4& fill, float x, float y, float width, float height,
                      const std::string& text) {
        widgets.drawLabelBox(fill, x, y, width, height, text);
    }
    void drawPicture(float x, float y, float width, float height, const std::string& pictureName,
                     const ImVec4& fill, float thickness, float padding, const ImVec4& border, float alpha);
    void drawTiledPicture(float x0, float y0, float x1, float y1, float tileWidth, float tileHeight,
                          const std::string& pictureName);
    InterfaceGauges& getGauges() { return gauges; }

    // Window mode: the saved settings on the match screen, else a DPI-scaled 1280 x 720 window.
    void applyWindowMode(bool matchScreen);
    void applySettings(GraphicsSettings chosen) { settings.applySettings(std::move(chosen)); }
    void confirmSettings() { settings.confirmSettings(); }
    void setWindowSize(int width, int height, bool fullscreen, bool borderless) {
        settings.setWindowSize(width, height, fullscreen, borderless);
    }
    const GraphicsSettings& getSavedSettings() const { return settings.getSavedSettings(); }
    const GraphicsSettings& getAppliedSettings() const { return settings.getAppliedSettings(); }
    const std::vector<std::string>& getResolutionLabels() const { return settings.getResolutionLabels(); }

    // Lobby buttons.
    void tabCallback(int tab);
    void cardCallback(const SkillSlot& slot);
    void skinCallback(const std::string& name);
    void openCallback();
    void reopenConversation();
    // The result window's button: leave the game through the web service.
    void leaveCallback() { webAction(4); }

  private:
    void init();
    void loadIcons();
    void refreshDpiScale(int elapsedMs);
    void drawScreen(int elapsedMs);
    void drawControls();
    void webAction(int action);

    // Lobby screens.
    void drawPlayArea();
    void drawGameFound(int elapsedMs);
    void drawLobbyTabs();
    void drawSkinCollection(float x, float y, int columns);
    void drawSkillCollection(float x, float y, int columns);
    // The frame the two grids share; draws `drawCell` for each of `count` cells.
    void drawCollection(const char* name, float x, float y, int columns, std::size_t count,
                        const std::function<void(std::size_t index, float cellX, float cellY)>& drawCell);
    void drawBoosterButton();
    void drawLoadingScreen(int elapsedMs);
    // The match screen while the map is up.
    void drawHud(int elapsedMs);

    InterfaceView& view;
    // False when the GUI could not start; nothing is drawn then.
    bool guiReady = false;
    // The GUI was started here (not already running), so it is shut down here too.
    bool ownsGui = false;

    int fps = 60;
    int ping = 10;
    std::string clockText = "00:00";
    std::string teamScore1 = "0";
    std::string teamScore2 = "0";
    std::map<std::string, std::pair<std::string, int>> emotes;
    std::vector<std::pair<std::string, std::string>> skins;
    std::vector<ScoreboardRow> scoreboardRows;
    WebStatusBoard webBoard;
    std::string userName;
    bool resultShown = false;
    bool joinedParty = false;
    bool joinedCustom = false;
    std::function<void(int)> webActionHandler;
    std::atomic<int> screenId{kSignInScreen};
    int resultFade = 0;
    bool resultDraw = false;
    bool resultWin = false;
    bool resultLoss = false;
    MatchClock matchClock;
    std::vector<SkillSlot> loadout;
    std::vector<SkillSlot> ownedSkills;
    CardVocabulary vocabulary;
    std::vector<engine::TexturePtr> iconTextures;
    int skillEditorSelection[4] = {-1, -1, -1, -1};
    std::vector<int> skillBarOrder;
    std::map<int, int> skillCharges;
    std::vector<int> skillCooldowns;
    std::map<int, int> skillFlash;
    int lobbyTab = 0;
    PictureCache textureCache;
    std::string activeConversation;
    bool messageWindowOpen = false;
    bool skillEditorShown = false;
    bool gameFoundShown = false;
    float gameFoundDuration = kGameFoundDurationMs;
    float gameFoundRemaining = 0.0f;

    InterfaceSizing sizing;
    InterfaceGauges gauges{sizing};
    WidgetKit widgets{sizing};
    GraphicsSettingsWindow settings{sizing, widgets};
    std::unique_ptr<ImguiChat> chat;
    std::unique_ptr<ImguiMinimap> minimap;
    MatchInfo matchInfo{sizing};
    HelpPanel help{sizing};
    LoadoutBar loadoutBar{sizing, widgets, gauges};
    EntityOverlays overlays{sizing, gauges};
    SkillBar skillBar{sizing, gauges};
    EditorToolbar editorToolbar{sizing};
    SkillEditor skillEditor{sizing, widgets, view};
    Scoreboard scoreboard{sizing, widgets};
    ResultWindow resultWindow{sizing, widgets};
    int dpiRefreshRemaining = 0;
    int screenWidth = 1920;
    int screenHeight = 1080;

    // The web flow last: its thread starts once everything above is ready, and the destructor
    // stops it before anything else goes.
    std::unique_ptr<WebFlowView> webFlowView;
    std::unique_ptr<WebFlow> webFlow;
    std::unique_ptr<WebFlowScreens> webScreens;
};
