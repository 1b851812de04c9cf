/*
 * Draws a small panel in the display's top right corner with a title and one label per editor
 * switch, the label's colour telling whether the switch is on. Sizes are asked of the shared
 * sizing object on each call, so nothing is cached between frames. The window has to exist before
 * the DrawingKit calls, which draw into the current window.
 */
#include "editor_toolbar.h"

#include <imgui.h>

#include <utility>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"

void EditorToolbar::draw(bool mirror, bool rapidDelete, bool hideCanvas) {
    const float margin = sizing.scaled(8);
    const float gap = sizing.scaled(4);
    const float panelWidth = sizing.scaled(120);
    const float boxWidth = sizing.scaled(80);
    const float titleHeight = sizing.scaled(32);
    const float lineHeight = sizing.scaled(24);
    // One gap follows the title and each of the three lines, matching the steps of y below:
    // unscaled, 32 + 3 * 24 + 4 * 4 = 120. Another switch needs both factors raised.
    const float panelHeight = titleHeight + 3.0f * lineHeight + 4.0f * gap;
    // 48: below the frame of the display's top edge, unscaled.
    const ImguiWindow window("##match.editor", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {ImGui::GetIO().DisplaySize.x - panelWidth - 2.0f * margin, 48.0f + margin},
                             {panelWidth + 2.0f * margin, panelHeight + 2.0f * margin});
    DrawingKit::drawBox(margin, margin, panelWidth, panelHeight, palette::colorGreyDark75, 0.0f,
                        DrawingKit::kAllCorners, palette::colorGreyDark75);
    // The text boxes end at x = panelWidth, while the panel ends at margin + panelWidth, so
    // right-aligned text keeps one margin from the panel's edge.
    const float x = panelWidth - boxWidth;
    float y = margin;
    DrawingKit::drawText(x, y, boxWidth, titleHeight, "MAP EDITOR", palette::colorGoldLight, kAlignMiddleRight,
                         sizing.getFontIndex(19, true), 0);
    y += titleHeight + gap;
    const int font = sizing.getFontIndex(15, true);
    const std::pair<const char*, bool> switches[] = {
        {"MIRROR", mirror}, {"RAPID DELETE", rapidDelete}, {"HIDE CANVAS", hideCanvas}};
    for (const auto& [label, on] : switches) {
        DrawingKit::drawText(x, y, boxWidth, lineHeight, label, on ? palette::colorBlueLight : palette::colorGreyLight,
                             kAlignMiddleRight, font, 0);
        y += lineHeight + gap;
    }
}
