#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui_reader_support.h"
#include "imgui_interface.h"
#include "interface_fixture_support.h"
#include "recording_interface_view.h"

// Colours of a saved frame, judged with a tolerance, for the window tests.
struct Rgb {
    int r;
    int g;
    int b;
    bool near(const Rgb& other, int tolerance = 12) const;
    // A GUI colour, alpha ignored.
    static Rgb of(const ImVec4& color);
};

std::ostream& operator<<(std::ostream& out, const Rgb& c);

// A colour laid over another with an alpha.
Rgb over(Rgb top, float alpha, Rgb below);

// The render preset's clear colour, and palette colours in bytes.
inline constexpr Rgb kClear{13, 15, 23};
inline constexpr Rgb kGreyDark{79, 79, 79};
inline constexpr Rgb kWhite{255, 255, 255};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    Rgb at(int x, int y) const;
    Rgb at(ImVec2 point) const { return at(static_cast<int>(point.x), static_cast<int>(point.y)); }
    // Pixels of the region near `color`; the region is clipped to the picture.
    int countNear(const GuiRect& region, const Rgb& color, int tolerance = 12) const;
};

// The interface on the window backend under the test display, 96 DPI whatever the display says,
// in a scratch run folder; screens are judged by coarse regions of saved frames.
class InterfaceWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The interface under test, made once the engine runs; without a web flow unless overridden.
    virtual std::unique_ptr<ImguiInterface> makeInterface();

    ImguiInterface& interface() { return *interface_; }
    void frames(int count, int elapsedMs = 16);
    // The next frame as the window showed it.
    Screenshot shoot();
    // A key as the window system sends it.
    static void pushKey(Uint32 type, SDL_Scancode scancode);
    // The mouse moved to a point of the window.
    static void pushMouseMotion(ImVec2 point);

    RecordingInterfaceView view_;

  private:
    InterfaceLogic logic_;
    std::unique_ptr<ImguiInterface> interface_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
