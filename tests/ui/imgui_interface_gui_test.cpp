#include <gtest/gtest.h>

#include <utility>

#include "imgui_interface.h"
#include "window_shot_support.h"

namespace {

// One interface for all screens; each screen is checked by coarse regions of a saved frame.
using ImguiInterfaceGuiTest = InterfaceWindowTest;

TEST_F(ImguiInterfaceGuiTest, LobbyLoadingSettingsAndControlsLookAsDrawn) {
    interface().setScreen(ImguiInterface::kLobbyScreen);
    interface().setWebStatus(3);
    for (const char* skin : {"anime01", "anime02", "anime03", "a", "b", "c", "d", "e", "f"}) {
        interface().addSkin(skin);
    }
    frames(1, 0);
    frames(19, 250);
    Screenshot shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Nothing covers the bottom right corner.
    EXPECT_TRUE(shot.at(1270, 700).near(kClear)) << shot.at(1270, 700);
    // The SKILLS tab's face, white at a quarter over the clear colour.
    EXPECT_TRUE(shot.at(100, 88).near(over(kWhite, 0.25f, kClear))) << shot.at(100, 88);
    // The grid panel, below the tabs.
    EXPECT_TRUE(shot.at(300, 690).near(over(kGreyDark, 0.75f, kClear))) << shot.at(300, 690);
    // GAME FOUND lies over the grid: its bar's gold half is bright where both overlap, and the bar
    // is gold up to its middle only (4.75 of 9.5 seconds left).
    const int barY = 414;
    const Rgb goldOverGrid = shot.at(560, barY);
    EXPECT_GT(goldOverGrid.r, 150) << goldOverGrid;
    EXPECT_GT(goldOverGrid.g, 130) << goldOverGrid;
    EXPECT_LT(goldOverGrid.b, 110) << goldOverGrid;
    const Rgb beyondHalf = shot.at(700, barY);
    EXPECT_LT(beyondHalf.b - 20, beyondHalf.r) << beyondHalf;
    EXPECT_FALSE(beyondHalf.near(goldOverGrid, 40)) << beyondHalf;

    // The match's loading screen covers the display with the tile pattern.
    interface().setScreen(ImguiInterface::kMatchScreen);
    interface().setWindowSize(1280, 720, false, false);
    frames(2);
    shot = shoot();
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{1279, 0}, std::pair{0, 719}, std::pair{1279, 719}}) {
        EXPECT_GT(shot.at(x, y).r, 200) << x << ", " << y << " " << shot.at(x, y);
    }
    int repeats = 0;
    for (int y = 10; y < 600; y += 37) {
        for (int x = 3; x < 1000; x += 41) {
            repeats +=
                shot.at(x, y).near(shot.at(x + 126, y), 6) && shot.at(x, y).near(shot.at(x, y + 153), 6) ? 1
                                                                                                         : 0;
        }
    }
    EXPECT_GT(repeats, 16 * 25 * 9 / 10) << "tiles every 126 by 153 pixels";

    // The settings panel over it, in the middle of the display.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    frames(1);
    pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    view_.sceneBuilt = true;
    shot = shoot();
    EXPECT_TRUE(shot.at(850, 378).near(over(kGreyDark, 0.75f, kClear))) << shot.at(850, 378);

    // The controls picture while I is held: its dark sheet and gold title.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    frames(1);
    pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_I);
    frames(1);
    shot = shoot();
    const Rgb sheet = shot.at(640, 690);
    EXPECT_LT(sheet.r + sheet.g + sheet.b, 3 * 60) << sheet;
    EXPECT_FALSE(sheet.near(kClear, 6)) << sheet;
    int gold = 0;
    for (int y = 40; y < 90; ++y) {
        for (int x = 60; x < 300; ++x) {
            gold += shot.at(x, y).near({232, 186, 72}, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 200) << "the sheet's title";
    EXPECT_GT(shot.at(10, 360).r, 150) << "the white box around the sheet " << shot.at(10, 360);
    pushKey(SDL_KEYUP, SDL_SCANCODE_I);
}

}  // namespace
