/*
 * Draws the fixed key hints as right-aligned lines at the bottom of the screen, in a window that
 * takes no input.
 */
#include "help_panel.h"

#include <imgui.h>

#include <cmath>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"

void HelpPanel::draw() {
    // Cut to whole pixels, so the lines stack at whole offsets.
    const float width = std::trunc(sizing.scaled(256));
    const float h = std::trunc(sizing.scaled(16));
    const float count = static_cast<float>(kLines.size());
    // The minimap's window takes the corner.
    const float minimapWidth = sizing.scaled(256) + 2.0f * sizing.scaled(4) + sizing.scaled(8);
    // At a scale of 1 the window is 80 high and starts 256 + 4 + 272 = 532 pixels from the right
    // edge.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##match.help", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {display.x - width - sizing.scaled(4) - minimapWidth, display.y - count * h - sizing.scaled(8)},
                             {width, count * h});
    const int font = sizing.getFontIndex(15, true);
    float y = 0.0f;
    for (const char* line : kLines) {
        DrawingKit::drawText(0.0f, y, width, h, line, palette::colorWhite, kAlignMiddleRight, font, 0);
        y += h;
    }
}
