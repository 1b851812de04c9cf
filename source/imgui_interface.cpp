/*
 * Draws the interface of the sign-in, lobby and match screens with Dear ImGui and keeps the values
 * those screens show. Each update() lets the web flow run, refreshes the DPI scale, begins a GUI
 * frame, draws the screen chosen by screenId and ends the frame. The setters only store state,
 * which the draw functions read in the next frame they draw. Buttons act on the view directly or
 * go through webAction() to the web flow. That flow and its screens exist only after the second
 * constructor, so their users test the pointers first.
 */
#include "imgui_interface.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "console_output.h"
#include "drawing_kit.h"
#include "engine/input.h"
#include "imgui_impl_unigine.h"
#include "imgui_window.h"
#include "interface_view.h"
#include "palette.h"
#include "platform/desktop.h"
#include "web_flow_screens.h"

namespace {

// Milliseconds between two looks at the window's DPI, as counted down by refreshDpiScale.
constexpr int kDpiRefreshPeriodMs = 5000;
// The density of Windows' 100 percent scale, at which one layout unit is one pixel. A window at
// 144 DPI gets 144 / 96 = 1.5.
constexpr float kDesignDpi = 96.0f;
constexpr int kLobbyColumns = 7;
// The loading screen's tile, in display pixels.
constexpr float kLogoTileWidth = 126.0f;
constexpr float kLogoTileHeight = 153.0f;
// The controls picture's window, in display pixels.
constexpr float kControlsWidth = 1280.0f;
constexpr float kControlsHeight = 720.0f;

void printLine(const std::string& text) {
    ConsoleOutput::write(text + "\n");
}

// The size that the back end's NewFrame took from the main window for this frame. It is 0 by 0
// when there is no window.
ImVec2 displaySize() {
    return ImGui::GetIO().DisplaySize;
}

}  // namespace

// init() must come first: applyWindowMode needs the sizing and settings ready, and the window
// starts in the fixed lobby mode.
ImguiInterface::ImguiInterface(InterfaceView& owner) : view(owner) {
    init();
    applyWindowMode(false);
}

// Delegating means the GUI, chat, minimap and settings are ready before the web flow starts. It
// also means the object counts as constructed once the first constructor returns, so the
// destructor still cleans up if a step below throws.
ImguiInterface::ImguiInterface(InterfaceView& owner, std::unique_ptr<WebFlowView> webView,
                               MainThreadMailbox& mailbox, WebEndpoint endpoint)
    : ImguiInterface(owner) {
    // The member takes ownership before the next line hands out a reference to the view, so the
    // object referred to lives as long as this interface holds it.
    webFlowView = std::move(webView);
    webFlow = std::make_unique<WebFlow>(webBoard, *webFlowView, mailbox, std::move(endpoint));
    webScreens = std::make_unique<WebFlowScreens>(*this, *webFlow);
    // Lets the PLAY, CANCEL, ACCEPT and REJECT buttons reach the web flow through webAction(). The
    // captured pointer ties the handler to this object.
    setWebActionHandler([this](int action) { webFlow->webAction(action); });
}

ImguiInterface::~ImguiInterface() {
    // The web threads go first: nothing they post may reach what follows.
    webScreens.reset();
    // The screens were built on a reference to this flow, which is why they are gone by now.
    webFlow.reset();
    // An interface that found a GUI context already in place leaves it for its owner to destroy.
    if (ownsGui) {
        ImGui_ImplUnigine_Shutdown();
    }
}

void ImguiInterface::init() {
    screenWidth = Desktop::getScreenWidth();
    screenHeight = Desktop::getScreenHeight();
    // Must be asked before the next line, because a successful ImGui_ImplUnigine_Init creates the
    // context and the answer would then be false every time.
    ownsGui = ImGui::GetCurrentContext() == nullptr;
    guiReady = ImGui_ImplUnigine_Init();
    loadIcons();
    chat = std::make_unique<ImguiChat>(view, sizing);
    minimap = std::make_unique<ImguiMinimap>(view, sizing);
    skillBarOrder = {0, 2, 6, 7, 8, 3, 1};
    // The loadout's size is fixed here at three slots. setLoadoutSlot and getSkillRange check
    // their index against it, so slot numbers run from 0 to 2.
    for (int slot = 0; slot < 3; ++slot) {
        SkillSlot empty;
        empty.slotIndex = slot;
        loadout.push_back(empty);
    }
    settings.init(screenWidth, screenHeight);
}

// Adds one texture per picture in the vocabulary's order, since a slot's icon number is the index
// into this list. Leaving an entry out would shift the pictures of all icons after it.
void ImguiInterface::loadIcons() {
    for (const std::string& picture : CardVocabulary::iconPictures()) {
        engine::TexturePtr texture = engine::Texture::create();
        texture->load(picture.c_str(), engine::TEXTURE_SAMPLER_FILTER_LINEAR);
        iconTextures.push_back(std::move(texture));
    }
}

void ImguiInterface::update(int elapsedMs) {
    // Without a working back end there may be no GUI context, and the GUI calls below would then
    // have nothing to work on. The web flow does not run either.
    if (!guiReady) {
        return;
    }
    widgets.restartLabels();
    if (webFlow) {
        // Runs before anything is drawn, so a change of screen or status made here already shows
        // in this frame.
        webFlow->frame();
    }
    // Done before the GUI frame begins, so one frame is laid out with a single scale and window
    // size.
    refreshDpiScale(elapsedMs);
    ImGui_ImplUnigine_NewFrame();
    drawScreen(elapsedMs);
    ImGui_ImplUnigine_Render();
}

// Counts the frame times down and looks at the DPI only when the count falls below zero. With 16
// ms frames, 312 of them leave 5000 - 4992 = 8 ms, so the 313th triggers the next look. The
// overshoot is dropped, not carried over.
void ImguiInterface::refreshDpiScale(int elapsedMs) {
    dpiRefreshRemaining -= elapsedMs;
    if (dpiRefreshRemaining >= 0) {
        return;
    }
    dpiRefreshRemaining = kDpiRefreshPeriodMs;
    sizing.setScale(dpiScale());
    if (sizing.scaleChanged()) {
        // The cached sizes take the new scale before the window mode asks for any.
        sizing.rescale();
        // In a match the window follows the player's saved settings, so a new scale resizes only
        // the fixed window of the other screens.
        if (screenId != kMatchScreen) {
            applyWindowMode(false);
        }
    }
}

void ImguiInterface::drawScreen(int elapsedMs) {
    // The screens are tested one after another, not as exclusive branches: if drawing one screen
    // changes screenId to a later one, that one is drawn in the same frame.
    if (screenId == kSignInScreen && webScreens) {
        webScreens->drawSignInScreen();
    }
    if (screenId == kLobbyScreen) {
        // An open card reveal leaves only its button on the lobby. A found game takes precedence
        // over it, so that ACCEPT and REJECT are not hidden behind the reveal.
        if (getWebStatus() != kFoundGameStatus && view.isCardRevealOpen()) {
            drawBoosterButton();
        } else {
            drawGameFound(elapsedMs);
            drawPlayArea();
            if (webScreens) {
                webScreens->drawFriendsPanel();
            }
            // The friends panel goes before the loadout bar.
            loadoutBar.draw(webFlow && view.isCurrentCardShown(), loadout, iconTextures, vocabulary,
                            [this](int slot) { webFlow->equipCallback(slot); });
            drawLobbyTabs();
            if (webScreens) {
                webScreens->drawGroups();
            }
        }
    }
    if (screenId == kMatchScreen) {
        // Drawn in all three states of the match screen: result, loading and play.
        settings.drawSettings(elapsedMs);
        if (resultShown) {
            // A finished match shows only its result, with the chat under it.
            resultWindow.draw(elapsedMs, resultWin, resultLoss, resultFade, webBoard.getWebErrorText(),
                              [this] { leaveCallback(); });
            chat->render("##match.chat");
        } else if (!view.isSceneBuilt()) {
            // Reached only while no result is shown; the HUD waits until the view reports its
            // scene as built.
            drawLoadingScreen(elapsedMs);
        } else {
            drawHud(elapsedMs);
        }
    }
    if (getWebStatus() != kFoundGameStatus) {
        // The next "Found game" starts a fresh countdown.
        gameFoundShown = false;
    }
}

// Draws the running match. The scoreboard and the controls picture show only while their key, or
// the pad's back button for the scoreboard, is held; the skill editor stays until it is toggled
// again.
void ImguiInterface::drawHud(int elapsedMs) {
    skillBar.draw(elapsedMs, skillBarOrder, skillCooldowns, skillCharges, skillFlash, loadout, iconTextures,
                  vocabulary);
    skillBar.drawOwnHealth(elapsedMs, view.getLocalEntityMarker());
    minimap->render("##match.minimap", 0.0f, 0.0f, scaled(256), scaled(256));
    chat->render("##match.chat");
    matchInfo.draw(getGameTimeText(), fps, ping, teamScore1, teamScore2);
    help.draw();
    if (view.isEditorMode()) {
        editorToolbar.draw(view.isMirrorBrush(), view.isRapidDelete(), view.isHideCanvas());
    }
    if (skillEditorShown) {
        skillEditor.draw(vocabulary, loadout);
    }
    if (engine::Input::isKeyPressed(engine::Input::KEY_TAB) || view.isGamePadBackPressed()) {
        scoreboard.draw(scoreboardRows);
    }
    if (engine::Input::isKeyPressed(engine::Input::KEY_I)) {
        drawControls();
    }
    // The overlays over the entities, emotes included, are left out at the farthest zoom.
    if (!view.isZoomedOutFully()) {
        overlays.draw(elapsedMs, view.getEntityMarkers(), emotes);
    }
}

// The window has a fixed size in display pixels, while the insets follow the DPI scale. With
// insets of 8 and 12 pixels the box is 1264 by 704 and the picture 1256 by 696, which leaves a 4
// pixel rim of the box around the picture.
void ImguiInterface::drawControls() {
    const ImVec2 display = displaySize();
    const ImguiWindow window(
        "##match.controls", ImguiWindow::standardFlags(),
        {display.x / 2.0f - kControlsWidth / 2.0f, display.y / 2.0f - kControlsHeight / 2.0f},
        {kControlsWidth, kControlsHeight});
    const float margin = scaled(8);
    DrawingKit::drawBox(margin, margin, kControlsWidth - 2.0f * margin, kControlsHeight - 2.0f * margin,
                        palette::colorWhite75, 2.0f, DrawingKit::kAllCorners, palette::colorCharcoal);
    // Cut to whole pixels, as a scaled inset may be fractional.
    const float width = std::trunc(kControlsWidth - 2.0f * scaled(12));
    const float height = std::trunc(kControlsHeight - 2.0f * scaled(12));
    drawPicture((kControlsWidth - width) / 2.0f, (kControlsHeight - height) / 2.0f, width, height,
                "kzk_controls.png", palette::colorTransparent, 0.0f, 0.0f, palette::colorTransparent, 1.0f);
}

void ImguiInterface::setScreen(int id) {
    // Setting the current screen again changes nothing, so repeated calls do not resize the
    // window.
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
    // The view learns the player's name on entering the lobby, and only when it holds a different
    // one.
    if (id == kLobbyScreen && view.getUserName() != userName) {
        view.setUserName(userName);
    }
}

// Takes 0 for a draw, 1 for a win and 2 for a loss; another value shows the result with all three
// flags off. The result window is given only the win and loss flags, so a draw reaches it as both
// false. The result stays up until resetGameState().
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
    // The time of arrival goes along with the value, so that the text can be worked out for a
    // later moment. The steady clock does not jump when the system time is changed.
    matchClock.setGameTime(elapsedMs, std::chrono::steady_clock::now());
}

// Works the text out anew for the current moment. The reference is to a member that the next call
// overwrites, so a caller that keeps the text needs a copy.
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
    // An index without a value yields 999, for instance before the first setSkillCooldowns or
    // after resetGameState has emptied the list.
    if (index < 0 || static_cast<std::size_t>(index) >= skillCooldowns.size()) {
        return 999;
    }
    return skillCooldowns[static_cast<std::size_t>(index)];
}

// Yields -1 for a slot outside the loadout. A rangeIndex of 2 means 3 for icon 5, which is
// typeIndex 4, and 9 for the other icons.
int ImguiInterface::getSkillRange(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= loadout.size()) {
        return -1;
    }
    const SkillSlot& equipped = loadout[static_cast<std::size_t>(slot)];
    // The spiral's range is counted in turns, not in thirds.
    return equipped.icon == 5 ? equipped.rangeIndex + 1 : (equipped.rangeIndex + 1) * 3;
}

// Logs the request before the slot is checked, so a slot number that setLoadoutSlot ignores still
// appears in the console.
void ImguiInterface::serverEquipSkill(int slotIndex, SkillRecord record) {
    printLine("server equip skill to slot <" + std::to_string(slotIndex) + ">");
    printLine("COMMAND_EQUIP_SKILL, slotIndex <" + std::to_string(slotIndex) + "> colorIndex <" +
              std::to_string(record.colorIndex) + "> amountIndex <" + std::to_string(record.amountIndex) +
              "> rangeIndex <" + std::to_string(record.rangeIndex) + "> typeIndex <" +
              std::to_string(record.typeIndex) + ">");
    setLoadoutSlot(slotIndex, record);
}

SkillSlot ImguiInterface::makeSkillSlot(const SkillRecord& record) const {
    SkillSlot slot;
    slot.color = vocabulary.getCardColor(record.colorIndex);
    // Icons are numbered one above the types: type 0 uses the second loaded picture, and no type
    // from 0 up uses the first.
    slot.icon = record.typeIndex + 1;
    slot.amountIndex = record.amountIndex;
    slot.rangeIndex = record.rangeIndex;
    slot.id = record.id;
    slot.record = record;
    return slot;
}

void ImguiInterface::setLoadoutSlot(int slotIndex, const SkillRecord& record) {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= loadout.size()) {
        return;
    }
    SkillSlot& slot = loadout[static_cast<std::size_t>(slotIndex)];
    const SkillSlot filled = makeSkillSlot(record);
    // Copied field by field because assigning the whole slot would replace slotIndex, which init()
    // set, with the default of a fresh slot.
    slot.color = filled.color;
    slot.icon = filled.icon;
    slot.amountIndex = filled.amountIndex;
    slot.rangeIndex = filled.rangeIndex;
    slot.id = filled.id;
}

void ImguiInterface::toggleSkillEditor() {
    if (view.isEditorUser()) {
        skillEditorShown = !skillEditorShown;
    }
}

bool ImguiInterface::isMouseDown() const {
    // The readiness test comes first because the GUI library's call needs a context.
    return guiReady && ImGui::IsMouseDown(ImGuiMouseButton_Left);
}

// Joins the acknowledgements of the common channel and the team's channel. Each ends in a slash,
// so they need no separator: "0_12_10,/" and "2_5_4,/" give "0_12_10,/2_5_4,/". A channel without
// ids adds nothing.
std::string ImguiInterface::getChatAcknowledgement(int team) {
    std::string acknowledgement = chat->buildAckString(ImguiChat::kAllChannel);
    // Without a team there is no team channel to acknowledge.
    if (team != ImguiChat::kAllChannel) {
        acknowledgement += chat->buildAckString(team);
    }
    return acknowledgement;
}

void ImguiInterface::resetGameState() {
    if (webFlow) {
        webFlow->reloadInventory();
    }
    chat->clear();
    teamScore1 = "0";
    teamScore2 = "0";
    clockText = "00:00";
    matchClock.reset();
    resultDraw = false;
    resultWin = false;
    resultLoss = false;
    skillEditorShown = false;
    // Ends the result display, so the match screen goes back to loading or to the HUD. The loadout
    // is not touched by this reset.
    resultShown = false;
    // A new match must not show the last one's HUD values.
    skillCooldowns.clear();
    skillCharges.clear();
    skillFlash.clear();
    scoreboardRows.clear();
    emotes.clear();
    gauges.clearTrails();
}

void ImguiInterface::addSkin(const std::string& name) {
    skins.emplace_back(name, name + "_profile.png");
}

void ImguiInterface::addOwnedSkill(const SkillRecord& record) {
    // The slot keeps the whole record, which cardCallback needs to show the card in the view.
    ownedSkills.push_back(makeSkillSlot(record));
}

void ImguiInterface::setEmote(const std::string& sender, std::string word, int remainingMs) {
    // One emote per sender: a new one replaces the word and the time left of the one before.
    emotes[sender] = {std::move(word), remainingMs};
}

void ImguiInterface::signedIn(const std::string& name) {
    // Stored before the screen changes, because setScreen passes userName on to the view when it
    // enters the lobby.
    userName = name;
    setScreen(kLobbyScreen);
}

std::string ImguiInterface::getSkillsText() const {
    std::string skills;
    for (const SkillSlot& slot : loadout) {
        // Each id is followed by a slash, the last one too, so ids a, b and c give "a/b/c/".
        skills += slot.id + "/";
    }
    return skills;
}

void ImguiInterface::setJoinedGroups(bool party, bool custom) {
    // Membership in either group keeps drawPlayArea from offering PLAY or CANCEL.
    joinedParty = party;
    joinedCustom = custom;
}

// The lobby's buttons send 0 for play, 1 for cancel, 2 for accept and 3 for reject. Without a
// handler, as after the first constructor alone, the action is dropped.
void ImguiInterface::webAction(int action) {
    if (webActionHandler) {
        webActionHandler(action);
    }
}

// Remembers the name as well as opening the window. The name outlives the window, which keeps the
// conversation's tab in the lobby for coming back to it.
void ImguiInterface::openConversation(const std::string& name) {
    activeConversation = name;
    messageWindowOpen = true;
    if (webFlow) {
        webFlow->getFriends().openConversation(name);
    }
}

std::string ImguiInterface::getSkillEditorName() const {
    const auto [color, amount, range, path] = skillEditorSelection;
    // A negative index means that part of the skill is not chosen, and there is no name until all
    // four are.
    if (color < 0 || amount < 0 || range < 0 || path < 0) {
        return "";
    }
    return vocabulary.getSkillName(color, amount, range, path);
}

float ImguiInterface::dpiScale() const {
    const std::optional<float> dpi = Desktop::getWindowDpi();
    // A missing, infinite, NaN or non-positive DPI keeps the scale in use, so a failed query does
    // not make the interface jump in size.
    if (!dpi || !std::isfinite(*dpi) || !(*dpi > 0.0f)) {
        return sizing.getScale();
    }
    // Displays that report under 96 DPI would shrink the fonts to nothing.
    return std::max(*dpi / kDesignDpi, 1.0f);
}

void ImguiInterface::drawPicture(float x, float y, float width, float height, const std::string& pictureName,
                                 const ImVec4& fill, float thickness, float padding, const ImVec4& border,
                                 float alpha) {
    DrawingKit::drawImageBox(x, y, width, height, textureCache.get(pictureName), fill, thickness, padding,
                             border, alpha);
}

void ImguiInterface::drawTiledPicture(float x0, float y0, float x1, float y1, float tileWidth,
                                      float tileHeight, const std::string& pictureName) {
    DrawingKit::drawTiledImage(x0, y0, x1, y1, tileWidth, tileHeight, textureCache.get(pictureName));
}

void ImguiInterface::applyWindowMode(bool matchScreen) {
    if (matchScreen) {
        applySettings(settings.getSavedSettings());
        return;
    }
    // Outside a match the window is 1280 by 720 layout units; at a scale of 1.5 that makes 1920 by
    // 1080 pixels.
    setWindowSize(static_cast<int>(scaled(1280)), static_cast<int>(scaled(720)), false, false);
}

void ImguiInterface::tabCallback(int tab) {
    lobbyTab = tab;
    // The skins tab has no place for the card chosen on the skills tab, so the view stops showing
    // it.
    if (tab == 0) {
        view.hideCurrentCard();
    }
    // Closes the window but keeps activeConversation, so its tab stays and reopenConversation can
    // bring it back.
    messageWindowOpen = false;
    if (webFlow) {
        webFlow->getFriends().closeConversation();
    }
}

void ImguiInterface::cardCallback(const SkillSlot& slot) {
    view.setCurrentCard(slot.record.amountIndex, slot.record.colorIndex, slot.record.typeIndex,
                        slot.record.rangeIndex);
}

void ImguiInterface::skinCallback(const std::string& name) {
    printLine("set skin " + name);
    view.setSkin(name);
}

void ImguiInterface::openCallback() {
    view.toggleCardHand();
}

void ImguiInterface::reopenConversation() {
    // No conversation has been opened while the name is empty, so there is none to return to.
    if (!activeConversation.empty()) {
        openConversation(activeConversation);
    }
}

void ImguiInterface::drawPlayArea() {
    const float margin = scaled(8);
    const float width = scaled(160);
    const float height = scaled(60);
    const ImguiWindow window("##lobby.play", ImguiWindow::standardFlags(), {0.0f, 0.0f},
                             {2.0f * margin + width, 2.0f * margin + height});
    const int status = getWebStatus();
    const bool member = joinedParty || joinedCustom;
    // Status 2 offers CANCEL and status 1 offers PLAY, both only to a player outside any group.
    // The remaining cases, such as status 2 for a group member, get the grey label, which cannot
    // be clicked.
    if (status == 2 && !member) {
        styledButton(standardButton(palette::colorRedLight), margin, margin, width, height,
                     uniqueLabel("CANCEL"), [this] { webAction(1); });
    } else if (status != 1 || member) {
        // Only the leader of a group, or a player alone, can queue.
        drawLabelBox(palette::colorGreyDark75, margin, margin, width, height, "PLAY");
    } else {
        styledButton(standardButton(palette::colorGreenLight), margin, margin, width, height,
                     uniqueLabel("PLAY"), [this] { webAction(0); });
    }
}

void ImguiInterface::drawGameFound(int elapsedMs) {
    if (getWebStatus() != kFoundGameStatus) {
        return;
    }
    // True only in the first frame of a found game: it starts the countdown once, and drawScreen
    // rearms it when the status changes.
    if (!gameFoundShown) {
        view.hideCurrentCard();
        gameFoundShown = true;
        gameFoundRemaining = gameFoundDuration;
    }
    if (gameFoundRemaining > 0.0f) {
        // Stops at zero. The window stays with an empty bar until the status changes, and running
        // out sends no action by itself.
        gameFoundRemaining = std::max(gameFoundRemaining - static_cast<float>(elapsedMs), 0.0f);
    }
    const float gap = scaled(4);
    const float margin = scaled(8);
    const float buttonWidth = scaled(160);
    const float buttonHeight = scaled(60);
    const float titleHeight = scaled(40);
    const float barHeight = scaled(32);
    // With a gap of 4 this is 2 * 160 + 3 * 4 = 332 wide, and the height below is 4 * 4 + 40 + 60
    // + 32 = 148. A change to a row's height has to go into that sum too.
    const float width = 2.0f * buttonWidth + 3.0f * gap;
    const float height = 4.0f * gap + titleHeight + buttonHeight + barHeight;
    const ImVec2 display = displaySize();
    const ImguiWindow window(
        "##lobby.gamefound", ImguiWindow::standardFlags(),
        {display.x / 2.0f - width / 2.0f - margin, display.y / 2.0f - height / 2.0f - margin},
        {width + 2.0f * margin, height + 2.0f * margin});
    DrawingKit::drawBox(margin, margin, width, height, palette::colorGreyDark75, 0.0f,
                        DrawingKit::kAllCorners, palette::colorGreyDark75);
    // The panel's margin of 8 plus one gap of 4.
    float x = scaled(12);
    float y = scaled(12);
    DrawingKit::drawText(x, y, width, titleHeight, "GAME FOUND", palette::colorGoldLight, kAlignCentre,
                         getFontIndex(23, true), 0);
    y += titleHeight + gap;
    styledButton(standardButton(palette::colorGreenLight), x, y, buttonWidth, buttonHeight,
                 uniqueLabel("ACCEPT"), [this] { webAction(2); });
    x += buttonWidth + gap;
    styledButton(standardButton(palette::colorRedLight), x, y, buttonWidth, buttonHeight,
                 uniqueLabel("REJECT"), [this] { webAction(3); });
    y += buttonHeight + gap;
    x = scaled(12);
    DrawingKit::drawBox(x, y, width - 2.0f * gap, barHeight, palette::colorWhite25, 0.0f,
                        DrawingKit::kAllCorners, palette::colorWhite25);
    const float barWidth = width - 4.0f * gap;
    // The filled part shrinks with the time left: of a full 316 pixels, half the time leaves 158.
    DrawingKit::drawClippedBox(x + gap, y + gap, barWidth, barHeight - 2.0f * gap,
                               barWidth * gameFoundRemaining / gameFoundDuration, palette::colorGoldLight75,
                               DrawingKit::kAllCorners);
}

void ImguiInterface::drawLobbyTabs() {
    const float gap = scaled(4);
    const float tabWidth = scaled(80);
    const float tabHeight = scaled(32);
    // Directly below the play button, which ends at its margin of 8 plus its height of 60.
    const float top = scaled(8) + scaled(60);
    const int font = getFontIndex(fontSizeFor(static_cast<int>(tabHeight)), true);
    float conversationWidth = 0.0f;
    if (!activeConversation.empty()) {
        // The name is measured in the bold font chosen for the tab's height, as the window's width
        // must be known before its buttons are drawn. Push and pop have to stay paired.
        ImGui::PushFont(DrawingKit::font(font));
        conversationWidth = ImGui::CalcTextSize(activeConversation.c_str()).x + 2.0f * scaled(24);
        ImGui::PopFont();
    }
    float windowWidth = gap + 2.0f * (tabWidth + gap);
    if (conversationWidth > 0.0f) {
        windowWidth += conversationWidth + gap;
    }
    const float windowHeight = gap + tabHeight + gap;
    {
        // The surrounding block ends this window before the tab's content opens its own.
        const ImguiWindow window("##lobby.tabs", ImguiWindow::standardFlags(), {scaled(8), top},
                                 {windowWidth, windowHeight});
        const auto tabColors = [](bool selected) {
            ButtonColors colors = standardButton(palette::colorCharcoal);
            colors.face = selected ? palette::colorGreyDark75 : palette::colorWhite25;
            return colors;
        };
        float x = gap;
        // While a conversation is open neither this tab nor the next is marked, only the
        // conversation's.
        styledButton(tabColors(lobbyTab == 0 && !messageWindowOpen), x, gap, tabWidth, tabHeight,
                     uniqueLabel("SKINS"), [this] { tabCallback(0); });
        x += tabWidth + gap;
        styledButton(tabColors(lobbyTab == 1 && !messageWindowOpen), x, gap, tabWidth, tabHeight,
                     uniqueLabel("SKILLS"), [this] { tabCallback(1); });
        x += tabWidth + gap;
        if (conversationWidth > 0.0f) {
            styledButton(tabColors(messageWindowOpen), x, gap, conversationWidth, tabHeight,
                         uniqueLabel(activeConversation), [this] { reopenConversation(); });
        }
    }
    // The conversation window takes the tab content's place while it is open.
    if (messageWindowOpen) {
        if (webScreens) {
            webScreens->drawConversation(scaled(8), top + windowHeight);
        }
        return;
    }
    if (lobbyTab == 0) {
        drawSkinCollection(scaled(8), top + windowHeight, kLobbyColumns);
    } else {
        drawSkillCollection(scaled(8), top + windowHeight, kLobbyColumns);
    }
}

// Lays count cells out in a scrolling panel and leaves the content of each to drawCell, which gets
// the index and the position. It is called before this function returns, so it may capture the
// caller's locals by reference.
void ImguiInterface::drawCollection(const char* name, float x, float y, int columns, std::size_t count,
                                    const std::function<void(std::size_t, float, float)>& drawCell) {
    const float gap = scaled(4);
    const float cell = scaled(80);
    const float panelWidth = gap + static_cast<float>(columns) * (cell + gap);
    // What is left below the tabs, less a margin at the bottom. On a display 720 high that is 720
    // - 16 - 60 - 32 - 8 = 604; starting at 108, the panel ends at 712.
    const float panelHeight = displaySize().y - 2.0f * scaled(8) - scaled(60) - scaled(32) - 2.0f * gap;
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, palette::colorTransparent);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, palette::colorGreyDark75);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, palette::colorGreyDark75);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, palette::colorGreyDark75);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, scaled(32));
    {
        const ImguiWindow window(
            name, ImguiWindow::windowFlags(false, false, true, false, false, false, false, false, false),
            {x, y}, {panelWidth + scaled(32) / 2.0f + 4.0f * gap, panelHeight});
        DrawingKit::drawBox(0.0f, 0.0f, panelWidth, panelHeight, palette::colorGreyDark75, 0.0f,
                            DrawingKit::kAllCorners, palette::colorGreyDark75);
        // At least one column, as the count is a divisor below.
        const std::size_t columnCount = static_cast<std::size_t>(std::max(columns, 1));
        // Rounded up so a partly filled last row counts: 15 cells in 7 columns give (15 + 6) / 7 =
        // 3 rows.
        const std::size_t rows = (count + columnCount - 1) / columnCount;
        ImGui::SetCursorPos({0.0f, 0.0f});
        // The child is as tall as all rows together and has no scrollbar of its own, so the
        // surrounding window does the scrolling.
        ImGui::BeginChild("cells", {panelWidth, gap + static_cast<float>(rows) * (cell + gap)}, false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        for (std::size_t index = 0; index < count; ++index) {
            // Cells fill row by row. In 7 columns index 9 is column 2 of row 1, at 4 + 2 * 84 =
            // 172 across and 4 + 84 = 88 down.
            const float cellX = gap + static_cast<float>(index % columnCount) * (cell + gap);
            const float cellY = gap + static_cast<float>(index / columnCount) * (cell + gap);
            drawCell(index, cellX, cellY);
        }
        ImGui::EndChild();
    }
    // The counts must match the two variables and four colours pushed above, or the styling leaks
    // into later windows.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(4);
}

void ImguiInterface::drawSkinCollection(float x, float y, int columns) {
    const float cell = scaled(80);
    ButtonColors invisible = standardButton(palette::colorTransparent);
    // The button only takes the clicks; its face is transparent so that the picture drawn just
    // before it shows through.
    invisible.face = palette::colorTransparent;
    drawCollection(
        "##lobby.skins", x, y, columns, skins.size(), [&](std::size_t index, float cellX, float cellY) {
            const std::string& name = skins[index].first;
            // Each cell's button is known by its skin.
            ImGui::PushID(name.c_str());
            DrawingKit::drawImageBox(cellX, cellY, cell, cell, textureCache.getSkinPicture(name),
                                     palette::colorWhite25, 0.0f, scaled(2), palette::colorTransparent, 1.0f);
            styledButton(invisible, cellX, cellY, cell, cell, uniqueLabel(""),
                         [this, name] { skinCallback(name); });
            ImGui::PopID();
        });
}

void ImguiInterface::drawSkillCollection(float x, float y, int columns) {
    const float cell = scaled(80);
    ButtonColors invisible = standardButton(palette::colorTransparent);
    invisible.face = palette::colorTransparent;
    drawCollection("##lobby.skills", x, y, columns, ownedSkills.size(),
                   [&](std::size_t index, float cellX, float cellY) {
                       const SkillSlot& slot = ownedSkills[index];
                       // Owned cards only grow, so a card keeps its place.
                       ImGui::PushID(static_cast<int>(index));
                       // A negative icon becomes a huge number in this conversion, so the one
                       // comparison below catches both ends and falls back to the first picture.
                       const std::size_t icon = static_cast<std::size_t>(slot.icon);
                       gauges.drawIconTile(
                           cellX, cellY, cell,
                           icon < iconTextures.size() ? iconTextures[icon].get() : iconTextures[0].get(),
                           slot.color, vocabulary.getShortLabel(slot.amountIndex, slot.rangeIndex), "");
                       // The callback holds its own copy of the slot, so it does not depend on the
                       // list staying where it is.
                       styledButton(invisible, cellX, cellY, cell, cell, uniqueLabel(""),
                                    [this, slot] { cardCallback(slot); });
                       ImGui::PopID();
                   });
}

void ImguiInterface::drawBoosterButton() {
    const float margin = scaled(8);
    const float width = scaled(160);
    const float height = scaled(60);
    const ImVec2 display = displaySize();
    // Centred at the bottom edge: on a 1280 by 720 display the window starts at 552, 644 and ends
    // at 720.
    const ImguiWindow window("##lobby.booster", ImguiWindow::standardFlags(),
                             {display.x / 2.0f - width / 2.0f - margin, display.y - height - 2.0f * margin},
                             {2.0f * margin + width, 2.0f * margin + height});
    // One button for both directions: it opens the hand when none is shown and goes back when one
    // is.
    const bool handShown = view.isCardHandShown();
    styledButton(standardButton(handShown ? palette::colorRedLight : palette::colorGreenLight), margin,
                 margin, width, height, uniqueLabel(handShown ? "BACK" : "OPEN"), [this] { openCallback(); });
}

void ImguiInterface::drawLoadingScreen(int /*elapsedMs*/) {
    const ImVec2 display = displaySize();
    const ImguiWindow window("##match.loading", ImguiWindow::standardFlags(), {0.0f, 0.0f}, display);
    // The white ground goes first, as later drawing covers earlier; the tiles lie on top of it.
    DrawingKit::drawBox(0.0f, 0.0f, display.x, display.y, palette::colorWhite, 0.0f, 0, palette::colorWhite);
    drawTiledPicture(0.0f, 0.0f, display.x, display.y, kLogoTileWidth, kLogoTileHeight, "logo_kyk_bg.png");
}
