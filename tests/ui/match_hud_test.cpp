/*
 * Checks the match HUD as a player would see it: a test sets state on the interface or the
 * recording view, steps frames, and inspects the windows, texts, pictures and colours they drew.
 * Clicks and keys go through the engine's input, and their effect is read from the next frames or
 * from the calls the view recorded. Time moves only with stepped frames, so cooldowns, emotes and
 * fades can be checked to the millisecond. Layout, row order and fade calculations are also tested
 * directly, without a frame.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"
#include "engine/texture.h"
#include "entity_overlays.h"
#include "help_panel.h"
#include "hud_fixture_support.h"
#include "palette.h"
#include "result_window.h"
#include "scoreboard.h"
#include "skill_bar.h"

namespace {

using Strings = std::vector<std::string>;

// The texts a window drew, in drawing order.
Strings textsOf(const GuiFrame& shown, const std::string& window) {
    Strings texts;
    for (const TextRun& run : shown.texts) {
        if (run.window == window) {
            texts.push_back(run.text);
        }
    }
    return texts;
}

// A living character of full health at that display point.
EntityMarker character(const char* name, float screenX, float screenY) {
    EntityMarker marker;
    marker.type = 1;
    marker.name = name;
    marker.screenX = screenX;
    marker.screenY = screenY;
    marker.health = 1.0f;
    return marker;
}

// Drawn text carries its colour in ImGui's packed 32-bit form, so palette colours are converted
// before they are compared.
ImU32 packed(const ImVec4& color) {
    return ImGui::ColorConvertFloat4ToU32(color);
}

TEST(SkillBarLayout, LoadoutSlotsDropOutFromTheRightAsCooldownEntriesAreMissing) {
    using P = SkillBar::Position;
    // The skills from left to right. Entries 6, 7 and 8 are the loadout slots 0, 1 and 2; the
    // others are the fixed skills.
    const std::vector<int> order = {0, 2, 6, 7, 8, 3, 1};
    struct Case {
        std::size_t cooldowns;
        std::vector<P> positions;
    };
    // The first number of each position is the entry from the order and the last its loadout slot,
    // or -1 for none. The middle one is the icon of a fixed skill, and 0 for loadout entries.
    const std::vector<P> full = {{0, 6, -1}, {2, 7, -1}, {6, 0, 0}, {7, 0, 1}, {8, 0, 2}, {3, 8, -1}, {1, 9, -1}};
    // An entry shows only if its number is below the count of cooldowns. With 7 cooldowns, entry 6
    // is in and 7 and 8 are out, while the fixed skills 3 and 1 still follow on the right.
    const std::vector<Case> cases = {
        {0, {}},
        {6, {{0, 6, -1}, {2, 7, -1}, {3, 8, -1}, {1, 9, -1}}},
        {7, {{0, 6, -1}, {2, 7, -1}, {6, 0, 0}, {3, 8, -1}, {1, 9, -1}}},
        {8, {{0, 6, -1}, {2, 7, -1}, {6, 0, 0}, {7, 0, 1}, {3, 8, -1}, {1, 9, -1}}},
        {9, full},
        // More entries than the bar shows still leave every slot in its place.
        {10, full},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillBar::layout(order, c.cooldowns, 3), c.positions) << c.cooldowns;
    }
    // A loadout shorter than the bar leaves the position small.
    EXPECT_EQ(SkillBar::layout(order, 9, 1)[3], (P{7, 0, -1}));
}

class MatchHudTest : public HudTest {
  protected:
    // Three loadout cards on paths 0, 1 and 2, so icons 1, 2 and 3.
    void equipLoadout() {
        for (int slot = 0; slot < 3; ++slot) {
            interface->serverEquipSkill(slot, SkillRecord::make(15, 1, slot, 2));
        }
    }
    // Null unless the icon was drawn exactly once, so a duplicate fails like a missing picture.
    // The result points into the given frame, which must be kept in a variable while the pointer
    // is used.
    const GuiRect* pictureOf(const GuiFrame& shown, int icon) {
        const std::vector<const SeenPicture*> pictures = shown.picturesOf(interface->getIconTextures()[icon].get());
        return pictures.size() == 1 ? &pictures[0]->rect : nullptr;
    }
};

TEST_F(MatchHudTest, TheSkillBarShowsLoadoutCardsLargeBetweenTheFixedSkillsAndCountsDown) {
    match();
    // Equipping prints to standard output; the capture keeps that text out of the test log.
    testing::internal::CaptureStdout();
    equipLoadout();
    testing::internal::GetCapturedStdout();
    // No cooldowns have arrived yet, so the bar has no positions and even the fixed icons are
    // absent.
    EXPECT_TRUE(frame().picturesOf(interface->getIconTextures()[SkillBar::kAutoIcon].get()).empty());

    // Nine entries are the fewest that bring in all three loadout slots. Only skill 0 is cooling
    // down, so the 100 ms frame below must take it from 1000 to 900.
    interface->setSkillCooldowns({1000, 0, 0, 0, 0, 0, 0, 0, 0});
    interface->setSkillCharges({{6, 3}});
    const GuiFrame shown = frame(100);
    const int icons[] = {6, 7, 1, 2, 3, 8, 9};
    const float widths[] = {24, 24, 56, 56, 56, 24, 24};
    float lastX = -1.0f;
    for (int index = 0; index < 7; ++index) {
        const GuiRect* picture = pictureOf(shown, icons[index]);
        ASSERT_NE(picture, nullptr) << icons[index];
        EXPECT_FLOAT_EQ(picture->width(), widths[index]) << icons[index];
        // Each picture must start to the right of the one before, which checks the order of the
        // bar and not just its contents.
        EXPECT_GT(picture->min.x, lastX) << icons[index];
        lastX = picture->min.x;
    }
    // The card's amount and range, and its charges.
    EXPECT_NE(shown.findText("16L"), nullptr);
    EXPECT_NE(shown.findText("3"), nullptr);
    EXPECT_EQ(interface->getSkillCooldown(0), 900);
    // The own health bar's window is as wide as the bar's, so the bar spans it less the gaps.
    const SeenWindow* skills = shown.findWindow("##match.skills");
    const SeenWindow* health = shown.findWindow("##match.health");
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->rect.width(), skills->rect.width());
}

TEST_F(MatchHudTest, TheTopPanelsShowClockRatesAndScoresInTheirHalves) {
    match();
    interface->setTeamScores("3", "5");
    interface->setFps(58);
    interface->setPing(41);
    const GuiFrame shown = frame();
    // The runs are joined and their spaces removed, so the check does not depend on how labels and
    // values are split or padded.
    std::string stats;
    for (const std::string& text : textsOf(shown, "##match.stats")) {
        stats += text;
    }
    stats.erase(std::remove(stats.begin(), stats.end(), ' '), stats.end());
    EXPECT_EQ(stats, "TIME00:00FPS58PING41");
    const SeenWindow* scores = shown.findWindow("##match.scores");
    ASSERT_NE(scores, nullptr);
    const float middle = scores->rect.centre().x;
    const TextRun* blue = shown.findText("3");
    const TextRun* red = shown.findText("5");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_LT(blue->rect.max.x, middle);
    EXPECT_GT(red->rect.min.x, middle);
    EXPECT_EQ(blue->color, packed(palette::colorWhite));
    const std::vector<GuiRect> blueHalf = runsOf("##match.scores", palette::colorBlue);
    const std::vector<GuiRect> redHalf = runsOf("##match.scores", palette::colorRed);
    ASSERT_EQ(blueHalf.size(), 1u);
    ASSERT_EQ(redHalf.size(), 1u);
    // The score must lie on its own coloured half, not merely on the correct side of the middle.
    EXPECT_TRUE(blueHalf[0].contains(blue->rect.centre()));
    EXPECT_TRUE(redHalf[0].contains(red->rect.centre()));

    EXPECT_EQ(textsOf(shown, "##match.help"),
              (Strings{HelpPanel::kLines.begin(), HelpPanel::kLines.end()}));
}

TEST_F(MatchHudTest, TheEditorToolbarShowsOnlyInEditorModeWithItsSwitches) {
    match();
    EXPECT_EQ(frame().findWindow("##match.editor"), nullptr);
    view.editorMode = true;
    view.rapidDelete = true;
    const GuiFrame shown = frame();
    EXPECT_EQ(textsOf(shown, "##match.editor"), (Strings{"MAP EDITOR", "MIRROR", "RAPID DELETE", "HIDE CANVAS"}));
    // Only rapid delete was turned on, so it takes the blue of an active switch while the mirror
    // switch keeps the grey of an inactive one.
    EXPECT_EQ(shown.findText("MIRROR")->color, packed(palette::colorGreyLight));
    EXPECT_EQ(shown.findText("RAPID DELETE")->color, packed(palette::colorBlueLight));
}

struct CullCase {
    int type;
    float screenX;
    float screenY;
    bool shown;
};

TEST_F(MatchHudTest, OverlaysShowWhilePartOfThemIsOnTheDisplay) {
    // A character's bars are 96 x 20, a tower's five segments 100 x 20, each in a 32 margin.
    const std::vector<CullCase> cases = {
        {1, -48, 500, false}, {1, -47, 500, true},  {1, 2032, 500, true},  {1, 2033, 500, false},
        {1, 500, -10, false}, {1, 500, -9, true},   {1, 500, 1154, true},  {1, 500, 1155, false},
        {3, -50, 500, false}, {3, -49, 500, true},  {3, 2034, 500, true},  {3, 2035, 500, false},
        {3, 500, -10, false}, {3, 500, 1154, true}, {3, 500, 1155, false},
    };
    match();
    frame();
    // The limits in the table were worked out for this display size, so any other size ends the
    // test here.
    ASSERT_EQ(ImGui::GetIO().DisplaySize.x, 1920.0f);
    ASSERT_EQ(ImGui::GetIO().DisplaySize.y, 1080.0f);
    for (const CullCase& c : cases) {
        EntityMarker marker;
        marker.type = c.type;
        marker.name = "it";
        marker.screenX = c.screenX;
        marker.screenY = c.screenY;
        marker.health = 1.0f;
        view.entityMarkers = {marker};
        const GuiFrame shown = frame();
        EXPECT_EQ(shown.findWindow("##overlay.it") != nullptr, c.shown)
            << c.type << " at " << c.screenX << "," << c.screenY;
    }
    // None at the farthest zoom, and none for a parked marker.
    view.zoomedOutFully = true;
    EXPECT_EQ(frame().findWindow("##overlay.it"), nullptr);
    view.zoomedOutFully = false;
    view.entityMarkers[0].parked = true;
    EXPECT_EQ(frame().findWindow("##overlay.it"), nullptr);
}

TEST_F(MatchHudTest, AnEmoteCountsDownOnlyWhileItsCharacterIsDrawnAndADownCharacterHasNoName) {
    view.entityMarkers = {character("ann", 600, 400)};
    match();
    interface->setEmote("ann", "GG", 1000);
    // Two frames use 800 of the 1000 ms. The five frames zoomed out, 2000 ms in all, must use
    // none, so the two frames of 100 ms afterwards reach 900 and then exactly 1000 with the text
    // still drawn.
    frames(2, 400);
    view.zoomedOutFully = true;
    frames(5, 400);
    view.zoomedOutFully = false;
    EXPECT_NE(frame(100).findText("GG"), nullptr);
    EXPECT_NE(frame(100).findText("GG"), nullptr);
    // 1000 ms drawn: gone from the next frame on.
    EXPECT_EQ(frame().findText("GG"), nullptr);
    EXPECT_NE(frame().findText("ann"), nullptr);
    // The character stays in the view with its overlay position unchanged; being down alone
    // removes the name.
    view.entityMarkers[0].down = true;
    EXPECT_EQ(frame().findText("ann"), nullptr);
}

TEST_F(MatchHudTest, AClickOverAnOverlayGoesToTheGameAndOneOnTheSkillEditorDoesNot) {
    view.entityMarkers = {character("ann", 900, 500)};
    // The right to edit must be granted before the toggle, which has no effect for other users.
    view.editorUser = true;
    match();
    interface->toggleSkillEditor();
    moveMouseTo({900, 500});
    // ImGui decides what is hovered from the windows of the previous frame, so the new mouse
    // position needs a second frame to settle.
    frames(2);
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frames(2);
    // The GUI must not claim the mouse over an overlay; that is what lets the press reach the game
    // and makes isMouseDown true.
    EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_TRUE(interface->isMouseDown());
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    const GuiFrame shown = frame();
    EXPECT_FALSE(interface->isMouseDown());

    const TextRun* slot = shown.findText("SLOT 1");
    ASSERT_NE(slot, nullptr);
    moveMouseTo(slot->rect.centre());
    frames(2);
    EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
}

TEST_F(MatchHudTest, TheSkillEditorEquipsTheChosenCardForTheEditorUserOnly) {
    match();
    interface->toggleSkillEditor();
    // The toggle must be ignored here and not remembered. Otherwise the second toggle, after the
    // right is granted, would close the editor instead of opening it.
    EXPECT_EQ(frame().findWindow("##match.skilleditor"), nullptr);

    view.editorUser = true;
    interface->toggleSkillEditor();
    // Looks the text up in a new frame, so the click lands where the button is now. A failed
    // ASSERT leaves only this lambda, not the whole test.
    const auto clickText = [this](const std::string& text) {
        const GuiFrame shown = frame();
        const TextRun* run = shown.findText(text);
        ASSERT_NE(run, nullptr) << text;
        click(run->rect.centre());
    };
    clickText("SLOT 2");
    // The first number is the slot counted from 0, so SLOT 2 gives 1. Nothing has been chosen yet,
    // so the rest are zeros.
    EXPECT_EQ(view.equips, (std::vector<std::array<int, 5>>{{1, 0, 0, 0, 0}}));

    // Colour 3 has no text: its button is the fourth of the first row.
    const GuiFrame withEditor = frame();
    const SeenWindow* editor = withEditor.findWindow("##match.skilleditor");
    ASSERT_NE(editor, nullptr);
    // 12 pixels of padding, three steps of 36 and 16 more reach x 136 inside the fourth button; y
    // is 12 + 16 = 28.
    click({editor->rect.min.x + 12 + 3 * 36 + 16, editor->rect.min.y + 12 + 16});
    clickText("16");
    clickText("@");
    clickText("L");
    clickText("SLOT 1");
    // Slot 0 and colour 3, then 15 for the button labelled 16, since amounts are stored one below
    // their label. The choices made by the earlier clicks last until the slot is clicked.
    EXPECT_EQ(view.equips.back(), (std::array<int, 5>{0, 3, 15, 2, 4}));
    // The chosen buttons are framed.
    const std::vector<GuiRect> framed = runsOf("##match.skilleditor", palette::colorCharcoal);
    EXPECT_FALSE(framed.empty());
}

TEST(ScoreboardOrder, TeamOneFirstThenNamesByteByByte) {
    const auto row = [](int team, const char* name) {
        ScoreboardRow r;
        r.team = team;
        r.name = name;
        return r;
    };
    // The team decides first: al of team 3 comes last although the name sorts before ann. Within
    // team 1, capital Z (0x5a) precedes b (0x62), and the byte 0xc3 follows z only if bytes are
    // compared as unsigned.
    std::vector<ScoreboardRow> rows = {row(2, "ann"),      row(1, "zed"), row(1, "bob"), row(1, "Zoe"),
                                       row(1, "\xc3\xa9va"), row(0, "kim"), row(3, "al")};
    std::sort(rows.begin(), rows.end(), Scoreboard::scoreboardOrder);
    Strings names;
    for (const ScoreboardRow& r : rows) {
        names.push_back(r.name);
    }
    EXPECT_EQ(names, (Strings{"kim", "Zoe", "bob", "zed", "\xc3\xa9va", "ann", "al"}));
}

TEST_F(MatchHudTest, TheScoreboardShowsWhileTabIsHeldWithRowsColouredByTeam) {
    match();
    EXPECT_EQ(frame().findWindow("##match.scoreboard"), nullptr);
    engine::testing::pressKey(engine::Input::KEY_TAB);
    GuiFrame shown = frame();
    // Without rows the board still opens and shows its headings.
    EXPECT_EQ(textsOf(shown, "##match.scoreboard"), (Strings{"Name", "Kills", "Deaths", "Score"}));

    // Given in the order 2, 1, 0 by team, so the texts below also show that the board sorts its
    // rows before drawing.
    interface->setScoreboard({{"ann", 2, "1", "2", "30"}, {"zed", 1, "4", "0", "50"}, {"kim", 0, "0", "0", "0"}});
    shown = frame();
    EXPECT_EQ(textsOf(shown, "##match.scoreboard"),
              (Strings{"Name", "Kills", "Deaths", "Score", "kim", "0", "0", "0", "zed", "4", "0", "50", "ann", "1",
                       "2", "30"}));
    EXPECT_EQ(shown.findText("kim")->color, packed(palette::colorGreyLight));
    EXPECT_EQ(shown.findText("zed")->color, packed(palette::colorRedLight));
    EXPECT_EQ(shown.findText("ann")->color, packed(palette::colorBlueLight));
    engine::testing::releaseKey(engine::Input::KEY_TAB);
    // One more frame passes after the release before the board is expected to be gone.
    frame();
    EXPECT_EQ(frame().findWindow("##match.scoreboard"), nullptr);

    // The game pad's back button opens the board as well, with the key released.
    view.gamePadBackPressed = true;
    EXPECT_NE(frame().findWindow("##match.scoreboard"), nullptr);
}

TEST(ResultFade, RisesLinearlyOverHalfASecondAndStays) {
    int fade = ResultWindow::kFadeMs;
    for (const float expected : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f}) {
        // fadeAlpha counts the remaining time down through its first argument. Each 100 ms adds
        // 0.2, so the fifth call reaches 1 and the last two must neither exceed it nor take the
        // counter below 0.
        EXPECT_NEAR(ResultWindow::fadeAlpha(fade, 100), expected, 1e-6f);
    }
    EXPECT_EQ(fade, 0);
}

TEST_F(MatchHudTest, TheResultShowsItsTextPictureAndFadeAndItsButtonLeaves) {
    struct Case {
        int result;
        const char* text;
    };
    // Results other than 1 and 2 share the third text, as 0 and the out-of-range 7 show.
    for (const Case c : {Case{1, "Thank you!"}, Case{2, "Next time!"}, Case{0, "Surprising!"}, Case{7, "Surprising!"}}) {
        match();
        interface->setGameResult(c.result);
        const GuiFrame shown = frame(100);
        EXPECT_NE(shown.findText(c.text), nullptr) << c.result;
        EXPECT_EQ(shown.findWindow("##match.skills"), nullptr) << "no HUD under the result";
        EXPECT_NE(shown.findWindow("##match.chat"), nullptr);
        ASSERT_EQ(shown.pictures.size(), 1u);
        // The first 100 ms of the fade give an alpha of 0.2, or 51 of 255. Every round expects
        // this value, so the fade must start afresh with each result.
        EXPECT_EQ(shown.pictures[0].tint >> IM_COL32_A_SHIFT, static_cast<ImU32>(0.2f * 255.0f + 0.5f)) << c.result;
    }

    std::vector<int> actions;
    interface->setWebActionHandler([&actions](int action) { actions.push_back(action); });
    // Result 7 from the last round is still up, so its text is the label of the button to click.
    const GuiFrame result = frame();
    const TextRun* button = result.findText("Surprising!");
    ASSERT_NE(button, nullptr);
    click(button->rect.centre());
    EXPECT_EQ(actions, (std::vector<int>{4}));

    // A leave that failed keeps the window and says why under the button.
    interface->getWebBoard().setWebErrorText("Timeout");
    const GuiFrame failed = frame();
    const TextRun* error = failed.findText("Timeout");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->color, packed(palette::colorRedLight));
    EXPECT_GT(error->rect.min.y, failed.findText("Surprising!")->rect.max.y);
}

TEST_F(MatchHudTest, EachResultPictureIsLoadedOnceForTheWholeRun) {
    match();
    // The load counter covers the whole engine, so only the difference counts. It is read after
    // the match has started, to leave out what that loads.
    const int before = engine::Texture::getNumLoads();
    for (int round = 0; round < 2; ++round) {
        for (const int result : {1, 2}) {
            interface->setGameResult(result);
            frames(2);
            interface->resetGameState();
            frame();
        }
    }
    // Two rounds of two results show a picture four times, but each file may be loaded only once,
    // even though the state is reset in between.
    EXPECT_EQ(engine::Texture::getNumLoads() - before, 2);
}

TEST_F(MatchHudTest, TheResultPicturesAreSquareAndGreenRedAndGrey) {
    struct Case {
        const char* picture;
        int red;
        int green;
    };
    // The middle pixel's red and green against its blue: green wins, red loses, grey draws.
    for (const Case c : {Case{"kzk_win.png", -1, 1}, Case{"kzk_lose.png", 1, 0}, Case{"kzk_draw.png", 0, 0}}) {
        engine::TexturePtr texture = engine::Texture::create();
        ASSERT_TRUE(texture->load(("../data/" + std::string(c.picture)).c_str(), 0)) << c.picture;
        ASSERT_EQ(texture->getWidth(), texture->getHeight()) << c.picture;
        const engine::Image::Pixel middle = texture->getPixels().get2D(texture->getWidth() / 2, texture->getHeight() / 2);
        // Differences of up to 8 count as equal, so slight tints pass as grey. The winning picture
        // needs red more than 8 below blue and green more than 8 above it.
        const auto sign = [](int value) { return value > 8 ? 1 : value < -8 ? -1 : 0; };
        EXPECT_EQ(sign(middle.r - middle.b), c.red) << c.picture;
        EXPECT_EQ(sign(middle.g - middle.b), c.green) << c.picture;
    }
}

}  // namespace
