/*
 * Drives the game's interface frame by frame and checks what it draws, where it puts the main
 * window, what it writes to the settings file and what it reports back. A test makes an interface
 * through the fixture, sets state with its setters and with fields of the view, then runs frames
 * and reads the drawn windows, texts and pictures from the returned GuiFrame. Clicks aim at
 * rectangles found in an earlier frame, so the layout must not move in between. Calls going the
 * other way are collected in the view's records and in webActions, which the tests compare with
 * exact lists.
 */
#include "imgui_interface.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/render.h"
#include "engine/testing.h"
#include "engine/texture.h"
#include "engine/window_manager.h"
#include "interface_fixture_support.h"
#include "platform/desktop.h"

namespace {

using Strings = std::vector<std::string>;

// Reads in binary mode so that line ends are compared exactly as written, without any translation
// by the platform. A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

engine::EngineWindowViewportPtr mainWindow() {
    return engine::WindowManager::getMainWindow();
}

// Checks the client area. Unless a test changes the metrics, the expected places fit a 1920 by
// 1080 screen: a 1280 by 720 window is centred at x = (1920 - 1280) / 2 = 320, and y = (1080 -
// 720) / 2 + 31 = 211.
void expectWindow(engine::ivec2 position, engine::ivec2 size, bool fullscreen) {
    EXPECT_EQ(mainWindow()->getClientPosition(), position);
    EXPECT_EQ(mainWindow()->getClientSize(), size);
    EXPECT_EQ(mainWindow()->isFullscreen(), fullscreen);
}

// Adds ready-made starting states and a text-based click to the shared fixture. Both state helpers
// make the interface anew, so state set on an earlier one has to be set again.
class ImguiInterfaceTest : public InterfaceTest {
  protected:
    // The lobby of a signed-in player with the given web status.
    ImguiInterface& lobby(int status = 1) {
        makeInterface();
        interface->setScreen(ImguiInterface::kLobbyScreen);
        interface->setWebStatus(status);
        // The handler holds a pointer to the fixture, so it must not be called once the fixture is
        // gone. It appends to webActions, which lobby() itself does not empty.
        interface->setWebActionHandler([this](int action) { webActions.push_back(action); });
        return *interface;
    }
    // A running match whose map is in the scene.
    ImguiInterface& match() {
        makeInterface();
        interface->setScreen(ImguiInterface::kMatchScreen);
        view.sceneBuilt = true;
        return *interface;
    }
    // Clicks the middle of a text's rectangle as it was in the given frame and returns the frame
    // that click() gives. If the text is not there, the test fails but goes on with the given
    // frame, so one missing label does not end in a null dereference.
    GuiFrame clickText(const GuiFrame& shown, const std::string& text) {
        const TextRun* run = shown.findText(text);
        EXPECT_NE(run, nullptr) << text;
        return run != nullptr ? click(run->rect.centre()) : shown;
    }

    // Numbers received from the interface, in order: 0 from PLAY, 1 from CANCEL, 2 from ACCEPT and
    // 3 from REJECT.
    std::vector<int> webActions;
};

// The file gets 1920x1080 in full screen while the window opens at 1280x720 with borders: the
// saved size is for the match, and the lobby has its own.
TEST_F(ImguiInterfaceTest, AStartWithoutSettingsWritesTheDefaultsAndOpensTheLobbyWindow) {
    makeInterface();
    EXPECT_EQ(fileText(runFolderFile("igs.cfg")),
              "height=1080\nwidth=1920\nfullscreen=true\nfidelity=../data/lowlowlow.render\n");
    // No temporary file may stay behind next to the finished settings.
    EXPECT_FALSE(std::filesystem::exists(runFolderFile("igs.cfg.tmp")));
    expectWindow({320, 211}, {1280, 720}, false);
    // 1920x1080 is offered although the task bar takes part of that height, because resolutions
    // are measured against the whole screen.
    EXPECT_EQ(interface->getResolutionLabels(), (Strings{"1280x720", "1920x1080", "1280x800"}));
}

TEST_F(ImguiInterfaceTest, ASavedFileIsRepairedAtStartAndAppliedOnTheMatchScreen) {
    // The input mixes a carriage return, an unknown key, a missing fullscreen line and a last line
    // without an end. The rewritten file drops the first two, restores the fixed key order and
    // adds fullscreen=false, whereas a start with no file at all gives fullscreen=true.
    std::ofstream(runFolderFile("igs.cfg"))
        << "width=1600\r\nspeed=2\nheight=900\nfidelity=../data/highhighhigh.render";
    makeInterface();
    EXPECT_EQ(fileText(runFolderFile("igs.cfg")),
              "height=900\nwidth=1600\nfullscreen=false\nfidelity=../data/highhighhigh.render\n");

    testing::internal::CaptureStdout();
    // The second call asks for the screen already shown and must do nothing: one printed line and
    // one entry in screenIds prove it.
    interface->setScreen(ImguiInterface::kMatchScreen);
    interface->setScreen(ImguiInterface::kMatchScreen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "setScreen, screenID <3>\n");
    EXPECT_EQ(view.screenIds, (std::vector<int>{3}));
    // The saved 1600x900 takes effect only now, centred at x = (1920 - 1600) / 2 = 160 and y =
    // (1080 - 900) / 2 + 31 = 121.
    expectWindow({160, 121}, {1600, 900}, false);
    EXPECT_TRUE(engine::Render::getSettingsPath().ends_with("/highhighhigh.render"))
        << engine::Render::getSettingsPath();

    view.userName = "";
    interface->setScreen(ImguiInterface::kLobbyScreen);
    EXPECT_EQ(view.screenIds, (std::vector<int>{3, 1}));
    // Going back to the lobby gives up the match size for 1280x720 again.
    expectWindow({320, 211}, {1280, 720}, false);
}

TEST_F(ImguiInterfaceTest, TheOfferedResolutionsAreThoseThatFitTheScreenInListOrder) {
    struct Case {
        int width;
        int height;
        Strings labels;
    };
    // A size equal to the screen still fits, as 2560x1440 does on the second screen. 1920x1200 is
    // missing on the first because 1200 is more than 1080. The order is that of the fixed list,
    // not sorted by size, and a screen too small for every entry gives an empty list rather than a
    // fallback.
    const std::vector<Case> cases = {
        {1920, 1080, {"1280x720", "1920x1080", "1280x800"}},
        {2560, 1440, {"1280x720", "1920x1080", "2560x1440", "1280x800", "1920x1200", "2560x1080"}},
        {1024, 768, {}},
    };
    for (const Case& c : cases) {
        // The metrics are set before the interface is made, so each interface starts on the screen
        // of its own case.
        Desktop::setFixedMetrics({c.width, c.height, {0, 0, c.width, c.height - 40}, 96.0f});
        makeInterface();
        EXPECT_EQ(interface->getResolutionLabels(), c.labels) << c.width << "x" << c.height;
    }
}

// A requested size and mode with the client position and size that should come of it.
struct WindowCase {
    const char* name;
    int width;
    int height;
    bool fullscreen;
    engine::ivec2 position;
    engine::ivec2 size;
};

TEST_F(ImguiInterfaceTest, WindowSizesAreKeptOnTheScreenAndUnderTheTaskBar) {
    makeInterface();
    // Sizes that fit are centred: 800x600 goes to x = (1920 - 800) / 2 = 560 and y = (1080 - 600)
    // / 2 + 31 = 271. Larger ones are cut in each direction separately. 2560x1440 becomes 1920
    // wide and 1008 high, and starting at y = 31 it ends at 1039, above the task bar.
    const std::vector<WindowCase> cases = {
        {"lobby size", 1280, 720, false, {320, 211}, {1280, 720}},
        {"taller than the usable area", 1920, 1200, false, {0, 31}, {1920, 1008}},
        {"wider than the screen", 2560, 1440, false, {0, 31}, {1920, 1008}},
        {"small", 800, 600, false, {560, 271}, {800, 600}},
    };
    for (const WindowCase& c : cases) {
        interface->setWindowSize(c.width, c.height, c.fullscreen, false);
        EXPECT_EQ(mainWindow()->getClientPosition(), c.position) << c.name;
        EXPECT_EQ(mainWindow()->getClientSize(), c.size) << c.name;
        EXPECT_TRUE(mainWindow()->isBordersEnabled()) << c.name;
        EXPECT_FALSE(mainWindow()->isFullscreen()) << c.name;
    }
    // Full screen covers the display; the size set is the one it returns to.
    interface->setWindowSize(1280, 800, true, false);
    EXPECT_TRUE(mainWindow()->isFullscreen());
    EXPECT_EQ(mainWindow()->getClientSize(), (engine::ivec2{1280, 800}));
    interface->setWindowSize(1280, 720, false, false);
    EXPECT_FALSE(mainWindow()->isFullscreen());

    // Without a usable area there is no height limit.
    Desktop::setFixedMetrics({1920, 1080, {0, 0, 0, 0}, 96.0f});
    // The same request was cut to 1008 above. With an empty usable area it keeps its 1200, even
    // though the screen is only 1080 high.
    interface->setWindowSize(1920, 1200, false, false);
    EXPECT_EQ(mainWindow()->getClientSize(), (engine::ivec2{1920, 1200}));
}

TEST_F(ImguiInterfaceTest, TheDpiRefreshRescalesSizesAndTheLobbyWindowButNotTheMatchWindow) {
    makeInterface();
    // 144 DPI is 1.5 times 96, so 8 becomes 12. The lobby window would grow to 1920x1080 and is
    // then cut to 1008 high, as any window is. The first frame refreshes the scale at once; later
    // refreshes wait 5000 ms.
    Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, 144.0f});
    frame();
    EXPECT_FLOAT_EQ(interface->scaled(8), 12.0f);
    EXPECT_EQ(interface->getFontIndex(15, true), 87);
    expectWindow({0, 31}, {1920, 1008}, false);

    // Values the display cannot mean keep the scale; one under 96 DPI counts as 96.
    for (const float dpi : {0.0f, -96.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, dpi});
        // 5001 ms make a refresh due, so a kept scale means that the bad value was turned down,
        // not that it was never read.
        frame(5001);
        EXPECT_FLOAT_EQ(interface->scaled(8), 12.0f) << dpi;
    }
    Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, 72.0f});
    frame(5001);
    EXPECT_FLOAT_EQ(interface->scaled(8), 8.0f);
    EXPECT_EQ(interface->getFontIndex(15, false), 15);

    interface->setScreen(ImguiInterface::kMatchScreen);
    // Taken before the DPI changes, to compare with after the refresh.
    const engine::ivec2 matchSize = mainWindow()->getClientSize();
    Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, 192.0f});
    // Three frames of 1000 ms stay under the 5000 ms and three more pass them. Then 192 / 96 = 2
    // turns 8 into 16, while the match window keeps its size.
    frames(3, 1000);
    EXPECT_FLOAT_EQ(interface->scaled(8), 8.0f) << "refreshed before its 5000 ms";
    frames(3, 1000);
    EXPECT_FLOAT_EQ(interface->scaled(8), 16.0f);
    EXPECT_EQ(interface->getFontIndex(15, true), 102);
    EXPECT_EQ(mainWindow()->getClientSize(), matchSize);
}

TEST_F(ImguiInterfaceTest, MatchValuesAndTheirResetAtTheEndOfAMatch) {
    makeInterface();
    EXPECT_EQ(interface->getGameTimeText(), "00:00");
    // The time is in milliseconds: 65000 is 65 seconds, or 1 minute and 5 seconds.
    interface->setGameTime(65000);
    EXPECT_EQ(interface->getGameTimeText(), "01:05");
    // 6000 seconds are 100 minutes. Minutes take a third digit instead of wrapping or turning into
    // hours.
    interface->setGameTime(6000 * 1000);
    EXPECT_EQ(interface->getGameTimeText(), "100:00");

    // Two values fill slots 0 and 1. An index outside them, negative ones included, reads 999
    // instead of failing.
    interface->setSkillCooldowns({100, 200});
    EXPECT_EQ(interface->getSkillCooldown(1), 200);
    EXPECT_EQ(interface->getSkillCooldown(2), 999);
    EXPECT_EQ(interface->getSkillCooldown(-1), 999);

    interface->resetGameState();
    EXPECT_EQ(interface->getGameTimeText(), "00:00");
    // The reset empties the list, so even slot 0 now reads 999.
    EXPECT_EQ(interface->getSkillCooldown(0), 999);
}

TEST_F(ImguiInterfaceTest, EquippedSkillsGiveTheirRangesAndASlotPastTheLoadoutChangesNothing) {
    makeInterface();
    EXPECT_EQ(interface->getSkillRange(0), 3) << "an empty slot";
    testing::internal::CaptureStdout();
    // As the printed line shows, make() takes amount, colour, type and range in that order: 2, 3,
    // 4, 1 comes out as amountIndex 2, colorIndex 3, typeIndex 4 and rangeIndex 1.
    interface->serverEquipSkill(1, SkillRecord::make(2, 3, 4, 1));
    interface->serverEquipSkill(2, SkillRecord::make(0, 0, 0, 1));
    interface->serverEquipSkill(3, SkillRecord::make(5, 5, 4, 2));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        printed.find("server equip skill to slot <1>\nCOMMAND_EQUIP_SKILL, slotIndex <1> colorIndex <3> "
                     "amountIndex <2> rangeIndex <1> typeIndex <4>\n"),
        std::string::npos)
        << printed;
    // The request is printed even for slot 3, which lies past the loadout.
    EXPECT_NE(printed.find("server equip skill to slot <3>\n"), std::string::npos) << printed;
    // The spiral counts its range in turns.
    EXPECT_EQ(interface->getSkillRange(1), 2);
    // Slots 1 and 2 both have range index 1, yet give 2 and 6: the type decides how the index is
    // turned into a range.
    EXPECT_EQ(interface->getSkillRange(2), 6);
    EXPECT_EQ(interface->getSkillRange(0), 3);
    // A slot that does not exist gives -1, unlike an empty one, which gives 3.
    EXPECT_EQ(interface->getSkillRange(3), -1);
}

// One state of the program and what it should draw. Screen 1 is the lobby and 3 the match;
// cardRevealOpen and sceneBuilt are answers the view gives, the rest goes in through setters.
struct ScreenCase {
    const char* name;
    int screen;
    int status;
    bool cardRevealOpen;
    bool sceneBuilt;
    int result;  // -1: none
    Strings windows;
    Strings texts;
};

TEST_F(ImguiInterfaceTest, EachStateDrawsItsWindowsTopFirst) {
    // The cases also fix which state wins. A found game brings the lobby windows back over an open
    // card reveal, a result replaces the loading screen as well as the HUD, and a result kind
    // without a text of its own still gets a message.
    const std::vector<ScreenCase> cases = {
        {"lobby",
         1,
         1,
         false,
         false,
         -1,
         {"##lobby.play", "##lobby.loadout", "##lobby.tabs", "##lobby.skins"},
         {"PLAY", "SKINS", "SKILLS", "1S", "1S", "1S"}},
        {"card reveal", 1, 1, true, false, -1, {"##lobby.booster"}, {"OPEN"}},
        {"found game over a card reveal",
         1,
         3,
         true,
         false,
         -1,
         {"##lobby.gamefound", "##lobby.play", "##lobby.loadout", "##lobby.tabs", "##lobby.skins"},
         {"PLAY", "SKINS", "SKILLS", "GAME FOUND", "ACCEPT", "REJECT", "1S", "1S", "1S"}},
        {"loading", 3, 7, false, false, -1, {"##match.loading"}, {}},
        {"playing",
         3,
         7,
         false,
         true,
         -1,
         {"##match.skills", "##match.health", "##match.minimap", "##match.chat", "##match.stats", "##match.scores",
          "##match.help"},
         {"0", "0", "0", "0", "10", "60", "Chat All (SHIFT+ENTER)", "Chat Team (ENTER)", "Controls (I)", "FPS", "PING",
          "Settings (Esc)", "Stats (TAB)", "TIME   00:00"}},
        {"result", 3, 7, false, false, 1, {"##match.result", "##match.chat"}, {"Thank you!"}},
        {"result of an unknown kind", 3, 7, false, true, 7, {"##match.result", "##match.chat"}, {"Surprising!"}},
    };
    for (const ScreenCase& c : cases) {
        // A fresh interface for each case, since a result or screen left from the one before would
        // change what is drawn.
        makeInterface();
        interface->setScreen(c.screen);
        interface->setWebStatus(c.status);
        view.cardRevealOpen = c.cardRevealOpen;
        view.sceneBuilt = c.sceneBuilt;
        if (c.result >= 0) {
            interface->setGameResult(c.result);
        }
        // Only the second frame is compared, so what still settles in the first does not count.
        frame();
        const GuiFrame shown = frame();
        EXPECT_EQ(shown.windowNames(), c.windows) << c.name;
        Strings texts = shown.textStrings();
        // Windows are compared in order, top first, but texts are sorted on both sides: their
        // drawing order is free, while their number is not, so three 1S labels must appear three
        // times.
        std::sort(texts.begin(), texts.end());
        Strings expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << c.name;
    }
}

TEST_F(ImguiInterfaceTest, TheSettingsWindowComesFirstAndTheControlsPictureOnlyWhileIIsHeld) {
    match();
    view.sceneBuilt = false;
    // The press opens the settings within the same frame, and they stay open after the release.
    // The controls picture instead goes away with its key.
    engine::testing::pressKey(engine::Input::KEY_ESC);
    GuiFrame shown = frame();
    engine::testing::releaseKey(engine::Input::KEY_ESC);
    EXPECT_EQ(shown.windowNames(), (Strings{"##match.settings", "##match.loading"}));
    EXPECT_TRUE(interface->isSettingsOpen());

    view.sceneBuilt = true;
    engine::testing::pressKey(engine::Input::KEY_I);
    frame();
    shown = frame();
    const Strings hud = {"##match.skills", "##match.health", "##match.minimap", "##match.chat",
                         "##match.stats",  "##match.scores", "##match.help"};
    Strings withControls = {"##match.settings"};
    withControls.insert(withControls.end(), hud.begin(), hud.end());
    withControls.push_back("##match.controls");
    EXPECT_EQ(shown.windowNames(), withControls);
    // Stays null if no picture is drawn in the controls window. Without the check after the loop,
    // the size checks inside it would pass by never running.
    engine::Texture* controls = nullptr;
    for (const SeenPicture& picture : shown.pictures) {
        if (picture.window == "##match.controls") {
            controls = picture.texture;
            EXPECT_FLOAT_EQ(picture.rect.width(), 1256.0f);
            EXPECT_FLOAT_EQ(picture.rect.height(), 696.0f);
        }
    }
    EXPECT_NE(controls, nullptr);
    engine::testing::releaseKey(engine::Input::KEY_I);
    shown = frame();
    // The controls window is the last entry because it lies lowest, so dropping it leaves the
    // settings and the HUD.
    withControls.pop_back();
    EXPECT_EQ(shown.windowNames(), withControls);

    // The result takes the HUD's place.
    interface->setGameResult(2);
    EXPECT_EQ(frame().windowNames(), (Strings{"##match.settings", "##match.result", "##match.chat"}));
    // The reset clears the result. With the scene no longer built, the loading screen returns,
    // still under the open settings.
    interface->resetGameState();
    view.sceneBuilt = false;
    EXPECT_EQ(frame().windowNames(), (Strings{"##match.settings", "##match.loading"}));
}

TEST_F(ImguiInterfaceTest, TheLoadingScreenCoversTheDisplayWithTiles) {
    match();
    view.sceneBuilt = false;
    const GuiFrame shown = frame();
    const SeenWindow* window = shown.findWindow("##match.loading");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->rect.width(), 1920.0f);
    EXPECT_FLOAT_EQ(window->rect.height(), 1080.0f);
    ASSERT_FALSE(shown.pictures.empty());
    // The tile texture is taken from the first picture drawn. The pointers in tiles point into
    // shown, which has to outlive them.
    const std::vector<const SeenPicture*> tiles = shown.picturesOf(shown.pictures.front().texture);
    // 1920 / 126 and 1080 / 153, rounded up.
    EXPECT_EQ(tiles.size(), 16u * 8u);
    // The last tile starts at x = 15 * 126 = 1890 and ends at y = 8 * 153 = 1224. Tiles are drawn
    // whole and run over the edge rather than being squeezed to fit.
    EXPECT_FLOAT_EQ(tiles.back()->rect.min.x, 15 * 126.0f);
    EXPECT_FLOAT_EQ(tiles.back()->rect.max.y, 8 * 153.0f);

    interface->setWindowSize(1280, 720, false, false);
    frame();
    // The count follows the new size: 1280 / 126 rounds up to 11 and 720 / 153 to 5.
    EXPECT_EQ(frame().picturesOf(tiles.front()->texture).size(), 11u * 5u);
}

// A web status and group membership with the button's text and the actions that a click on it
// should send.
struct PlayCase {
    int status;
    bool party;
    bool custom;
    std::string text;
    std::vector<int> actions;
};

TEST_F(ImguiInterfaceTest, OnlyAPlayerInNoOneElsesGroupCanQueueAndLeaveTheQueue) {
    // Only status 1 and status 2 without a group send anything. With a group, status 2 shows PLAY
    // instead of CANCEL, and in the other cases PLAY is drawn but a click on it sends nothing.
    const std::vector<PlayCase> cases = {
        {1, false, false, "PLAY", {0}},   {1, true, false, "PLAY", {}}, {1, false, true, "PLAY", {}},
        {2, false, false, "CANCEL", {1}}, {2, true, false, "PLAY", {}}, {4, false, false, "PLAY", {}},
        {0, false, false, "PLAY", {}},
    };
    for (const PlayCase& c : cases) {
        lobby(c.status);
        interface->setJoinedGroups(c.party, c.custom);
        // The list belongs to the fixture and would otherwise carry the actions of the case
        // before.
        webActions.clear();
        frame();
        clickText(frame(), c.text);
        EXPECT_EQ(webActions, c.actions) << c.status << " " << c.party << " " << c.custom;
    }
}

// The countdown bar's clip, the one rectangle of the GAME FOUND window narrower than its panel.
float countdownWidth() {
    // Finds the bar by its height, above 0 and below 30, and takes the last match. Without a match
    // the result is -1, so a bar that is not drawn can be told from one with no width.
    float width = -1.0f;
    for (const DrawnCommand& command : windowCommands("##lobby.gamefound")) {
        if (command.clip.height() < 30.0f && command.clip.height() > 0.0f) {
            width = command.clip.width();
        }
    }
    return width;
}

TEST_F(ImguiInterfaceTest, GameFoundCountsDownFromItsFirstFrameAndStartsAfreshEachTime) {
    lobby(3);
    // The bar inside its frame: 2 x 160 + 3 x 4 wide, less 4 x 4.
    const float full = 316.0f;
    // A frame of 0 ms starts the countdown without using any of it, so the bar has its full width.
    frame(0);
    EXPECT_FLOAT_EQ(countdownWidth(), full);
    EXPECT_EQ(view.hiddenCards, 1);
    // 19 frames of 250 ms are 4.75 seconds, half of the 9.5, which leaves 316 / 2 = 158.
    frames(19, 250);
    EXPECT_FLOAT_EQ(countdownWidth(), full / 2.0f);
    frames(19, 250);
    // 250 ms past the end the window is still there: it goes by the web status, not by the clock.
    // The bar may then have no width or not be drawn at all, and both pass as at most 0.
    const GuiFrame shown = frame(250);
    EXPECT_NE(shown.findWindow("##lobby.gamefound"), nullptr);
    EXPECT_LE(countdownWidth(), 0.0f);
    // Still 1 after all these frames: the card is hidden once when the game is found, not in each
    // frame.
    EXPECT_EQ(view.hiddenCards, 1);

    interface->setWebStatus(4);
    EXPECT_EQ(frame().findWindow("##lobby.gamefound"), nullptr);
    // Leaving status 3 and coming back counts as a new game, with a full bar and a second hiding
    // of the card.
    interface->setWebStatus(3);
    frame(0);
    EXPECT_FLOAT_EQ(countdownWidth(), full);
    EXPECT_EQ(view.hiddenCards, 2);

    const GuiFrame found = frame();
    clickText(found, "ACCEPT");
    // Both clicks use the places from one frame. That works because ACCEPT does not close the
    // window by itself; the status is still 3.
    clickText(found, "REJECT");
    EXPECT_EQ(webActions, (std::vector<int>{2, 3}));
}

TEST_F(ImguiInterfaceTest, TabsSwitchTheGridAndOnlySkinsHideTheCard) {
    lobby();
    interface->addOwnedSkill(SkillRecord::make(2, 3, 4, 1));
    GuiFrame shown = frame();
    shown = clickText(shown, "SKILLS");
    // Choosing SKILLS leaves the card alone, while SKINS below hides it.
    EXPECT_EQ(view.hiddenCards, 0);
    shown = frame();
    EXPECT_EQ(shown.windowNames(), (Strings{"##lobby.play", "##lobby.loadout", "##lobby.tabs", "##lobby.skills"}));
    const TextRun* label = shown.findText("3M");
    ASSERT_NE(label, nullptr);
    click(label->rect.centre());
    // The view receives the same four numbers, in the same order, that the record was made from.
    EXPECT_EQ(view.cardsShown, (std::vector<RecordingInterfaceView::CardShown>{{2, 3, 4, 1}}));
    // The tile shows the card's path icon.
    EXPECT_EQ(frame().picturesOf(interface->getIconTextures()[5].get()).size(), 1u);

    shown = clickText(frame(), "SKINS");
    EXPECT_EQ(view.hiddenCards, 1);
    EXPECT_EQ(frame().windowNames(), (Strings{"##lobby.play", "##lobby.loadout", "##lobby.tabs", "##lobby.skins"}));
}

TEST_F(ImguiInterfaceTest, ConversationTabReopensTheConversationInPlaceOfTheGrid) {
    lobby();
    // Dear ImGui normally cuts a label at ## and uses the rest only as an identifier. A player's
    // name may contain it and must be drawn whole, which is why the test looks for the full text.
    interface->openConversation("Nadia##x");
    GuiFrame shown = frame();
    EXPECT_EQ(shown.windowNames(), (Strings{"##lobby.play", "##lobby.loadout", "##lobby.tabs"}));
    // Its width is the name's in the tab's font plus the margins.
    const TextRun* name = shown.findText("Nadia##x");
    ASSERT_NE(name, nullptr);
    // Choosing SKINS brings the grid back but keeps the conversation's tab, so the click after it
    // can reopen the conversation.
    clickText(shown, "SKINS");
    EXPECT_EQ(frame().windowNames(), (Strings{"##lobby.play", "##lobby.loadout", "##lobby.tabs", "##lobby.skins"}));
    clickText(frame(), "Nadia##x");
    EXPECT_EQ(frame().windowNames(), (Strings{"##lobby.play", "##lobby.loadout", "##lobby.tabs"}));
}

TEST_F(ImguiInterfaceTest, SkinsFillRowsOfSevenAndEachPictureLoadsOnce) {
    lobby();
    for (const char* name : {"anime01", "anime02", "anime03", "a", "b", "c", "d", "e", "f"}) {
        interface->addSkin(name);
    }
    // A name with a path in it. It must neither cause a load nor take a cell, so nine pictures are
    // expected both times.
    interface->addSkin("../x");
    // The load counter runs on across tests, so only differences mean anything.
    const int loadsBefore = engine::Texture::getNumLoads();
    GuiFrame shown = frame();
    const int loadsAfterFirst = engine::Texture::getNumLoads();
    EXPECT_EQ(loadsAfterFirst - loadsBefore, 9) << "a name that is no file name is never loaded";
    frames(60);
    EXPECT_EQ(engine::Texture::getNumLoads(), loadsAfterFirst);

    shown = frame();
    std::vector<ImVec2> corners;
    for (const SeenPicture& picture : shown.pictures) {
        // Matches the start of the name, since Dear ImGui puts the parent's name in front of a
        // child window's.
        if (picture.window.find("##lobby.skins") == 0) {
            corners.push_back(picture.rect.min);
        }
    }
    ASSERT_EQ(corners.size(), 9u);
    // 80-pixel cells 4 apart, pictures 2 in from each cell's edge; the eighth starts the second row.
    EXPECT_FLOAT_EQ(corners[7].x, corners[0].x);
    // One row is 80 + 4 = 84 pixels. The seventh picture is six steps to the right, 6 * 84 = 504,
    // and the eighth is back at the first one's x.
    EXPECT_FLOAT_EQ(corners[7].y - corners[0].y, 84.0f);
    EXPECT_FLOAT_EQ(corners[6].x - corners[0].x, 6 * 84.0f);

    testing::internal::CaptureStdout();
    // 20 pixels in from the picture's corner is well inside the second cell, which holds the
    // second name added.
    click({corners[1].x + 20, corners[1].y + 20});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("set skin anime02\n"), std::string::npos);
    EXPECT_EQ(view.skinsSet, (Strings{"anime02"}));
}

// A click needs press and release on the same item. The grid must therefore keep its identity when
// the new window appears between the two, or the player's choice would be lost.
TEST_F(ImguiInterfaceTest, APressOnASkinSurvivesGameFoundAppearingBeforeTheRelease) {
    lobby();
    interface->addSkin("anime01");
    GuiFrame shown = frame();
    const auto skin = std::find_if(shown.pictures.begin(), shown.pictures.end(),
                                   [](const SeenPicture& picture) { return picture.window.find("##lobby.skins") == 0; });
    ASSERT_NE(skin, shown.pictures.end());
    // The mouse rests on the skin for a frame before the press, so the skin is already hovered
    // when the button goes down.
    moveMouseTo(skin->rect.centre());
    frame();
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frame();
    interface->setWebStatus(3);
    frame();
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frame();
    EXPECT_EQ(view.skinsSet, (Strings{"anime01"}));
}

TEST_F(ImguiInterfaceTest, TheTenIconsAreLoadedInOrderWithLinearFiltering) {
    const int loadsBefore = engine::Texture::getNumLoads();
    makeInterface();
    const std::vector<engine::TexturePtr>& icons = interface->getIconTextures();
    ASSERT_EQ(icons.size(), 10u);
    // At least ten, because starting the interface may load other textures too.
    EXPECT_GE(engine::Texture::getNumLoads() - loadsBefore, 10);
    const std::vector<std::string> pictures = CardVocabulary::iconPictures();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->getFlags(), engine::TEXTURE_SAMPLER_FILTER_LINEAR) << i;
        // Loads the picture again from its path and compares pixels, so a wrong order shows up
        // even where the icons have the same size.
        const engine::TexturePtr expected = engine::Texture::create();
        expected->load(pictures[i].c_str());
        const engine::Image& shown = icons[i]->getPixels();
        const engine::Image& file = expected->getPixels();
        // Stops the test if the areas differ, because the comparison below reads the file's full
        // size, four bytes a pixel, from both images.
        ASSERT_EQ(shown.getWidth() * shown.getHeight(), file.getWidth() * file.getHeight()) << i;
        EXPECT_EQ(std::memcmp(shown.getPixels(), file.getPixels(),
                              static_cast<std::size_t>(file.getWidth() * file.getHeight() * 4)),
                  0)
            << pictures[i];
    }
    // Distinct pictures, so the comparison tells them apart.
    EXPECT_NE(std::memcmp(icons[1]->getPixels().getPixels(), icons[5]->getPixels().getPixels(), 64 * 64 * 4),
              0);
}

TEST_F(ImguiInterfaceTest, AScrolledGridKeepsItsScrollWhenGameFoundAppears) {
    lobby();
    // 80 skins in rows of seven make 12 rows, enough for the grid to scroll.
    for (int i = 0; i < 80; ++i) {
        interface->addSkin("skin" + std::to_string(i));
    }
    frame();
    // The wheel acts on the window under the mouse, so the pointer has to be over the grid before
    // the scroll.
    moveMouseTo({100, 300});
    frame();
    engine::testing::scrollWheel(-3);
    frames(2);
    const float scroll = ImGui::FindWindowByName("##lobby.skins")->Scroll.y;
    // Without some scroll to begin with, the comparison at the end would pass with 0 on both
    // sides.
    ASSERT_GT(scroll, 0.0f);
    interface->setWebStatus(3);
    frames(2);
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("##lobby.skins")->Scroll.y, scroll);
}

TEST_F(ImguiInterfaceTest, TheBoosterButtonOpensOrClosesTheHand) {
    lobby();
    view.cardRevealOpen = true;
    clickText(frame(), "OPEN");
    EXPECT_EQ(view.cardHandToggles, 1);
    // The test sets this itself to stand for an opened hand. The label changes from OPEN to BACK,
    // but both make the same toggle call.
    view.cardHandShown = true;
    clickText(frame(), "BACK");
    EXPECT_EQ(view.cardHandToggles, 2);
}

TEST_F(ImguiInterfaceTest, APressAndReleaseWithinOneFrameStillClick) {
    lobby();
    const GuiFrame lobbyShown = frame();
    const TextRun* play = lobbyShown.findText("PLAY");
    ASSERT_NE(play, nullptr);
    moveMouseTo(play->rect.centre());
    frame();
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    // Press and release arrive together before the next frame. Two frames leave room for them to
    // be handled one after the other, and exactly one action must come out.
    frames(2);
    EXPECT_EQ(webActions, (std::vector<int>{0}));
}

}  // namespace
