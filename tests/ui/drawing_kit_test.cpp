/*
 * Draws widgets in a test window for one or more frames and checks the vertices, clip boxes and
 * text runs that come out. inWindow wraps the drawing, guiFrame runs it as a frame, and the
 * helpers search the window's draw commands for corners or for one colour. Bars, slots and buttons
 * depend on earlier frames through kept trails, timers and hover state, so several tests draw the
 * same widget repeatedly and compare the steps.
 */
#include "drawing_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"
#include "imgui_window.h"
#include "interface_fixture_support.h"
#include "interface_gauges.h"
#include "interface_sizing.h"
#include "palette.h"

namespace {

// ImGui does not display the text after "##" but still uses it for the window's id. The same name
// is needed to fetch the commands.
constexpr const char* kWindow = "##kit";

// `draw` inside a 400 x 300 window at (100, 100).
std::function<void()> inWindow(std::function<void()> draw) {
    return [draw] {
        // The window object has to stay in scope while draw runs, so that the widgets land in it.
        // Their coordinates are relative to its corner at (100, 100).
        const ImguiWindow window(kWindow, ImguiWindow::standardFlags(), {100, 100}, {400, 300});
        draw();
    };
}

float nearestVertexDistance(const std::vector<DrawnCommand>& commands, ImVec2 point) {
    // With no vertices at all this start value is returned, which looks like a rounded corner; the
    // case with flags 0 fails if nothing is drawn.
    float nearest = 1e9f;
    for (const DrawnCommand& command : commands) {
        for (const ImDrawVert& vertex : command.vertices) {
            nearest = std::min(nearest, std::hypot(vertex.pos.x - point.x, vertex.pos.y - point.y));
        }
    }
    return nearest;
}

// The clip widths of the window's commands that drew in `color`.
std::vector<float> clipWidthsOf(const ImVec4& color) {
    std::vector<float> widths;
    // Vertices store packed 32-bit colours, so the float colour is packed the same way before the
    // exact comparison.
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(color);
    for (const DrawnCommand& command : windowCommands(kWindow)) {
        for (const ImDrawVert& vertex : command.vertices) {
            if (vertex.col == packed) {
                // One width per command: the break leaves the vertex loop at the first match,
                // however many vertices share the colour.
                widths.push_back(command.clip.width());
                break;
            }
        }
    }
    return widths;
}

class DrawingKitTest : public InterfaceTest {};

TEST_F(DrawingKitTest, OnlyTheNamedCornersAreRounded) {
    // Corners 1 top left, 2 top right, 4 bottom left, 8 bottom right.
    const ImVec2 corners[] = {{110, 120}, {310, 120}, {110, 220}, {310, 220}};
    // Bit n belongs to corners[n], so flags 5 = 1 + 4 rounds the two left corners. Rounding cuts
    // the tip off and leaves no vertex within a pixel of it, while a square corner has one there.
    for (int flags = 0; flags <= 15; ++flags) {
        guiFrame(inWindow([flags] {
            DrawingKit::drawBox(10, 20, 200, 100, palette::colorRed, 0.0f, flags, palette::colorRed);
        }));
        const std::vector<DrawnCommand> commands = windowCommands(kWindow);
        for (int corner = 0; corner < 4; ++corner) {
            const bool rounded = (flags & (1 << corner)) != 0;
            EXPECT_EQ(nearestVertexDistance(commands, corners[corner]) > 1.0f, rounded)
                << "flags " << flags << " corner " << corner;
        }
    }
}

TEST_F(DrawingKitTest, TextsAreDrawnExactlyAsGiven) {
    makeInterface();
    const GuiFrame shown = guiFrame(inWindow([this] {
        // In a printf format "%s%n" would ask for arguments, and ImGui normally hides a label from
        // "##" on. Both texts must come out complete.
        DrawingKit::drawText(0, 0, 200, 40, "%s%n", palette::colorWhite, kAlignTopLeft, 18, 0);
        interface->styledButton(ImguiInterface::standardButton(palette::colorGreenLight), 0, 100, 200, 60,
                                interface->uniqueLabel("a##b###c"), [] {});
    }));
    EXPECT_NE(shown.findText("%s%n"), nullptr);
    const TextRun* label = shown.findText("a##b###c");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font, ImguiInterface::fontSizeFor(60) + 72) << "bold, from the button's height";
}

TEST_F(DrawingKitTest, AlignedTextKeepsItsPaddingFromTheBoxCorner) {
    const GuiFrame shown = guiFrame(inWindow(
        [] { DrawingKit::drawText(20, 30, 200, 100, "WM", palette::colorWhite, kAlignBottomRight, 40, 6); }));
    const TextRun* run = shown.findText("WM");
    ASSERT_NE(run, nullptr);
    // The run's box is the text's line: right edge and bottom 6 in from the box's corner.
    EXPECT_NEAR(run->rect.max.x, 100 + 20 + 200 - 6, 1.0f);
    EXPECT_NEAR(run->rect.max.y, 100 + 30 + 100 - 6, 1.0f);
}

TEST_F(DrawingKitTest, StyledButtonsHoverFromTheLastFrameAndClickWithCopiedValues) {
    makeInterface();
    std::vector<int> clicked;
    int bound = 1;
    // Made once and reused in each frame, because ImGui recognises the pressed and the released
    // button as the same one by its id.
    const std::string label = interface->uniqueLabel("GO");
    const auto draw = [&] {
        // The callback keeps the value from the frame in which it was made, so the test can tell
        // which frame's callback was run.
        const int copy = bound;
        interface->styledButton(ImguiInterface::standardButton(palette::colorGreenLight), 10, 10, 160, 60,
                                label, [&clicked, copy] { clicked.push_back(copy); });
    };
    const GuiFrame first = guiFrame(inWindow(draw));
    const TextRun* text = first.findText("GO");
    ASSERT_NE(text, nullptr);
    const ImU32 plain = text->color;
    // The first frame supplies both the text's place and its plain colour; the mouse can only be
    // aimed after it.
    moveMouseTo(text->rect.centre());
    guiFrame(inWindow(draw));
    // Hovered now; the text turns white from the next frame on.
    const GuiFrame hovered = guiFrame(inWindow(draw));
    EXPECT_NE(hovered.findText("GO")->color, plain);
    EXPECT_EQ(hovered.findText("GO")->color, ImGui::ColorConvertFloat4ToU32(palette::colorWhite));

    bound = 7;
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    guiFrame(inWindow(draw));
    bound = 8;
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    guiFrame(inWindow(draw));
    // The click fires once, on release, with the callback of that frame: 8, not the 7 that was
    // current when the button was pressed.
    EXPECT_EQ(clicked, (std::vector<int>{8}));
}

TEST_F(DrawingKitTest, ATeamBarShowsTheLostPartOnTheLeftInTheOtherColour) {
    InterfaceSizing sizing;
    InterfaceGauges gauges(sizing);
    EntityMarker tower;
    tower.health = 0.25f;
    guiFrame(inWindow([&] { gauges.drawTeamBar(0, 0, 200, 20, tower, 10, true); }));
    // The lost part is 1 - 0.25 of 200, so 150 wide. For an enemy the same width appears in blue.
    EXPECT_EQ(clipWidthsOf(palette::colorRed), (std::vector<float>{150.0f}));
    tower.enemy = true;
    guiFrame(inWindow([&] { gauges.drawTeamBar(0, 0, 200, 20, tower, 10, true); }));
    EXPECT_EQ(clipWidthsOf(palette::colorBlue), (std::vector<float>{150.0f}));
    tower.health = 0.0f;
    guiFrame(inWindow([&] { gauges.drawTeamBar(0, 0, 200, 20, tower, 10, true); }));
    EXPECT_TRUE(windowCommands(kWindow).empty());
}

TEST_F(DrawingKitTest, AHealthTrailClosesInOnTheHealthFrameByFrame) {
    InterfaceSizing sizing;
    // The gauges object is kept across the frames because it remembers the trail; a new one would
    // begin at the current health.
    InterfaceGauges gauges(sizing);
    EntityMarker hero;
    hero.name = "hero";
    hero.health = 1.0f;
    const auto bar = [&] { gauges.drawHealthBar(16, 0, 0, 200, 20, hero, 0.0f, true); };
    guiFrame(inWindow(bar));
    EXPECT_TRUE(clipWidthsOf(palette::colorRed).empty()) << "a new bar starts without a trail";

    hero.health = 0.5f;
    float last = 200.0f;
    float first = 0.0f;
    // The limit keeps a trail that never closes from looping forever. Until then the red part must
    // shrink in each frame without falling below the health itself, 0.5 * 200 = 100.
    for (int i = 0; i < 300; ++i) {
        guiFrame(inWindow(bar));
        const std::vector<float> trail = clipWidthsOf(palette::colorRed);
        if (trail.empty()) {
            break;
        }
        if (i == 0) {
            first = trail[0];
        }
        EXPECT_LT(trail[0], last);
        EXPECT_GE(trail[0], 100.0f);
        last = trail[0];
    }
    // One 16 ms step from 1 towards 0.5.
    EXPECT_NEAR(first, 200.0f * (1.0f - ((0.00025f + 0.000625f) * 16.0f + 0.000625f)), 0.01f);
    EXPECT_TRUE(clipWidthsOf(palette::colorRed).empty()) << "the trail has reached the health";

    // Healing shows the new part in the darker colour until the trail catches up.
    hero.health = 0.75f;
    guiFrame(inWindow(bar));
    // The dark part is clipped at the new health, 0.75 * 200 = 150, while the trail is still near
    // 0.5.
    EXPECT_EQ(clipWidthsOf(palette::colorGreenDark), (std::vector<float>{150.0f}));

    // With hide when empty, a bar whose trail reached 0 is gone.
    hero.health = 0.0f;
    for (int i = 0; i < 300; ++i) {
        guiFrame(inWindow(bar));
    }
    EXPECT_TRUE(windowCommands(kWindow).empty());
}

TEST_F(DrawingKitTest, ASkillSlotCountsDownThenFlashesGoldFadingOverASecond) {
    InterfaceSizing sizing;
    InterfaceGauges gauges(sizing);
    struct Case {
        int cooldown;
        std::string text;
    };
    // From a second upwards the text shows whole seconds, cut off: 2500 gives "2". Below that it
    // shows tenths, also cut off, so 750 gives "0.7" and not "0.8".
    for (const Case& c : {Case{2500, "2"}, Case{1000, "1"}, Case{750, "0.7"}}) {
        int cooldown = c.cooldown;
        int flash = 0;
        const GuiFrame shown = guiFrame(inWindow([&] {
            // The elapsed time is 0, so the cooldown stays at the value whose text is being
            // checked.
            gauges.drawSkillSlot(0, 0, 0, 80, nullptr, palette::colorWhite75, cooldown, flash, "3M", "");
        }));
        EXPECT_NE(shown.findText(c.text), nullptr) << c.cooldown;
        EXPECT_NE(shown.findText("3M"), nullptr);
    }

    // Less than one 16 ms frame is left, so the cooldown has to stop at 0 instead of reaching -6.
    int cooldown = 10;
    int flash = 0;
    const auto slot = [&] {
        gauges.drawSkillSlot(16, 0, 0, 80, nullptr, palette::colorWhite75, cooldown, flash, "", "");
    };
    guiFrame(inWindow(slot));
    EXPECT_EQ(cooldown, 0);
    // The frame box is the slot's only gold; a clear one is not drawn at all.
    const auto frameAlpha = [] {
        // The alpha bits are masked out because the fade changes them while the colour stays. The
        // maximum is taken since smoothed edges add vertices of the same colour with alpha 0.
        const ImU32 gold = ImGui::ColorConvertFloat4ToU32(palette::colorGold) & ~IM_COL32_A_MASK;
        int alpha = 0;
        for (const DrawnCommand& command : windowCommands(kWindow)) {
            for (const ImDrawVert& vertex : command.vertices) {
                if ((vertex.col & ~IM_COL32_A_MASK) == gold) {
                    alpha = std::max(alpha, static_cast<int>((vertex.col >> IM_COL32_A_SHIFT) & 0xFF));
                }
            }
        }
        return alpha;
    };
    guiFrame(inWindow(slot));
    EXPECT_EQ(frameAlpha(), 0) << "clear in the frame the cooldown ended";
    guiFrame(inWindow(slot));
    EXPECT_GT(frameAlpha(), 240) << "then nearly opaque";
    // 70 frames of 16 ms make 1120 ms, longer than the fade. The flash time must stop at 1000
    // instead of counting on.
    for (int i = 0; i < 70; ++i) {
        guiFrame(inWindow(slot));
    }
    EXPECT_EQ(flash, 1000);
    EXPECT_EQ(frameAlpha(), 0);
}

}  // namespace
