#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/testing.h"
#include "engine/world_logic.h"
#include "imgui_interface.h"
#include "platform/desktop.h"
#include "recording_interface_view.h"

namespace {

struct Rgb {
    int r;
    int g;
    int b;
    bool near(const Rgb& other, int tolerance = 12) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance;
    }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A colour laid over another with an alpha.
Rgb over(Rgb top, float alpha, Rgb below) {
    const auto mix = [alpha](int a, int b) {
        return static_cast<int>(a * alpha + b * (1.0f - alpha) + 0.5f);
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b)};
}

// The render preset's clear colour, and palette colours in bytes.
constexpr Rgb kClear{13, 15, 23};
constexpr Rgb kGreyDark{79, 79, 79};
constexpr Rgb kWhite{255, 255, 255};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

class InterfaceLogic : public engine::WorldLogic {
  public:
    int update() override {
        if (interface) {
            interface->update(elapsedMs);
        }
        return 1;
    }
    std::unique_ptr<ImguiInterface> interface;
    int elapsedMs = 16;
};

// The window backend under the test display, one interface for all screens; each screen is
// checked by coarse regions of a saved frame.
class ImguiInterfaceGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = std::filesystem::temp_directory_path() / ("interface_gui_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        const char* argv[] = {"ui_gui_tests", "--data", BRACKWATER_DATA_DIR};
        ASSERT_TRUE(engine::Engine::init(3, argv));
        // The sizes below are for 96 DPI, whatever the test display says.
        Desktop::setSource(nullptr);
        Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, 96.0f});
        ASSERT_TRUE(engine::Engine::get()->startLogic(&logic_));
        logic_.interface = std::make_unique<ImguiInterface>(view_);
        frames(3);
    }
    void TearDown() override {
        logic_.interface.reset();
        engine::Engine::get()->stopLogic();
        engine::Engine::shutdown();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    ImguiInterface& interface() { return *logic_.interface; }
    void frames(int count, int elapsedMs = 16) {
        logic_.elapsedMs = elapsedMs;
        for (int i = 0; i < count; ++i) {
            engine::Engine::get()->runFrame(elapsedMs / 1000.0);
        }
    }
    Screenshot shoot() {
        const std::string path = (folder_ / "frame.png").string();
        EXPECT_TRUE(engine::testing::saveNextFrame(path));
        frames(1, 0);
        Screenshot shot;
        unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, nullptr, 3);
        EXPECT_NE(data, nullptr) << path;
        if (data != nullptr) {
            shot.pixels.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
            stbi_image_free(data);
        }
        std::filesystem::remove(path);
        return shot;
    }

    // A key as the window system sends it.
    static void pushKey(Uint32 type, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    RecordingInterfaceView view_;
    InterfaceLogic logic_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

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
