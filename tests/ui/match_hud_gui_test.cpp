#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "control_bindings.h"
#include "imgui_interface.h"
#include "palette.h"
#include "window_shot_support.h"

namespace {

// Where a window of the last frame lies on the display.
GuiRect windowRect(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    EXPECT_NE(window, nullptr) << name;
    if (window == nullptr || !window->Active) {
        return {};
    }
    return {window->Pos, {window->Pos.x + window->Size.x, window->Pos.y + window->Size.y}};
}

// A point of a rectangle by fractions of its size.
ImVec2 pointOf(const GuiRect& rect, float fx, float fy) {
    return {rect.min.x + rect.width() * fx, rect.min.y + rect.height() * fy};
}

// The match on the window backend with the game's key bindings and the scene built.
class MatchHudGuiTest : public InterfaceWindowTest {
  protected:
    void SetUp() override {
        InterfaceWindowTest::SetUp();
        ControlBindings::initControls();
        interface().setScreen(ImguiInterface::kMatchScreen);
        interface().setWindowSize(1280, 720, false, false);
        view_.sceneBuilt = true;
    }
};

TEST_F(MatchHudGuiTest, TheMinimapShowsItsQuartersAndTheScoreBarItsTeamHalvesAndTabTheScoreboard) {
    // One kind per quarter of the map, all on the lowest layer: the quarters meet without edges.
    for (int x = 0; x < 32; ++x) {
        for (int z = 0; z < 32; ++z) {
            interface().setMinimapCell(x, 0, z, (z < 16 ? 1 : 3) + (x < 16 ? 0 : 1));
        }
    }
    interface().setTeamScores("3", "5");
    interface().setScoreboard({{"ann", 1, "1", "2", "30"}, {"zed", 2, "4", "0", "50"}});
    frames(2);
    Screenshot shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // Row 0 of the map is at the bottom of the square.
    const GuiRect minimap = windowRect("##match.minimap");
    ASSERT_GT(minimap.width(), 100.0f);
    const struct {
        float fx;
        float fy;
        const ImVec4& color;
    } quarters[] = {{0.25f, 0.75f, palette::minimapColor1},
                    {0.75f, 0.75f, palette::minimapColor2},
                    {0.25f, 0.25f, palette::minimapColor3},
                    {0.75f, 0.25f, palette::minimapColor4}};
    for (const auto& quarter : quarters) {
        const Rgb seen = shot.at(pointOf(minimap, quarter.fx, quarter.fy));
        EXPECT_TRUE(seen.near(Rgb::of(quarter.color))) << quarter.fx << ", " << quarter.fy << " " << seen;
    }

    // The score bar: blue left half, red right half, beside the scores' digits.
    const GuiRect scores = windowRect("##match.scores");
    ASSERT_GT(scores.width(), 20.0f);
    const Rgb left = shot.at(pointOf(scores, 0.1f, 0.5f));
    const Rgb right = shot.at(pointOf(scores, 0.9f, 0.5f));
    EXPECT_TRUE(left.near(Rgb::of(palette::colorBlue), 20)) << left;
    EXPECT_TRUE(right.near(Rgb::of(palette::colorRed), 20)) << right;

    // With Tab held, the scoreboard shows its rows in the team colours.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_TAB);
    frames(1);
    shot = shoot();
    const GuiRect board = windowRect("##match.scoreboard");
    ASSERT_GT(board.width(), 100.0f);
    EXPECT_GT(shot.countNear(board, Rgb::of(palette::colorBlueLight), 24), 20) << "ann's row";
    EXPECT_GT(shot.countNear(board, Rgb::of(palette::colorRedLight), 24), 20) << "zed's row";
    pushKey(SDL_KEYUP, SDL_SCANCODE_TAB);
    frames(2);
    shot = shoot();
    EXPECT_EQ(shot.countNear(board, Rgb::of(palette::colorRedLight), 24), 0) << "the scoreboard is gone";
}

TEST_F(MatchHudGuiTest, TheResultWindowShowsThePictureOfItsKindAndItsButton) {
    struct Case {
        int result;
        const char* button;
        // The channel that leads in the picture, and the face of the hovered button.
        int leading;
        const ImVec4& hoveredFace;
    };
    for (const Case& c : {Case{1, "Thank you!", 1, palette::colorGreenLight},
                          Case{2, "Next time!", 0, palette::colorRedLight}}) {
        pushMouseMotion({5.0f, 5.0f});
        interface().resetGameState();
        interface().setGameResult(c.result);
        // Past the fade.
        frames(8, 100);
        Screenshot shot = shoot();
        const GuiFrame shown = readGuiFrame();
        ASSERT_EQ(shown.pictures.size(), 1u) << c.result;
        const Rgb picture = shot.at(shown.pictures[0].rect.centre());
        const int channels[] = {picture.r, picture.g, picture.b};
        for (int other = 0; other < 3; ++other) {
            if (other != c.leading) {
                EXPECT_GT(channels[c.leading], channels[other] + 60) << c.result << " " << picture;
            }
        }
        // The button below the picture: charcoal words on a light face over the clear colour, the
        // face of the kind and white words under the mouse.
        const TextRun* button = shown.findText(c.button);
        ASSERT_NE(button, nullptr) << c.result;
        const ImVec2 face{button->rect.min.x - 6.0f, button->rect.centre().y};
        EXPECT_GT(shot.countNear(button->rect, Rgb::of(palette::colorCharcoal), 40), 10) << c.result;
        EXPECT_TRUE(shot.at(face).near(over(kWhite, 0.25f, kClear), 16)) << c.result << " " << shot.at(face);
        pushMouseMotion(button->rect.centre());
        frames(2);
        shot = shoot();
        EXPECT_TRUE(shot.at(face).near(Rgb::of(c.hoveredFace), 16)) << c.result << " " << shot.at(face);
        EXPECT_GT(shot.countNear(button->rect, kWhite, 40), 10) << c.result;
    }
}

}  // namespace
