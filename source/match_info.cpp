/*
 * Draws the match figures in two ImGui windows that take no input, rebuilt on each call from the
 * values passed in. Positions come from the current display size and the interface scale, so the
 * panels follow a resize or a change of scale without any stored layout.
 */
#include "match_info.h"

#include <imgui.h>

#include <cmath>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"

void MatchInfo::draw(const std::string& clockText, int fps, int ping, const std::string& teamScore1,
                     const std::string& teamScore2) {
    drawStats(clockText, fps, ping);
    drawScores(teamScore1, teamScore2);
}

void MatchInfo::drawStats(const std::string& clockText, int fps, int ping) {
    // Whole-pixel columns and rows keep the accumulated offsets below free of fractions.
    const float w = std::trunc(sizing.scaled(48));
    const float h = std::trunc(sizing.scaled(16));
    // The two columns end one margin from the right edge: with w at 48, a margin of 8 and a
    // display 1920 wide, the window starts at 1816 and the values end at 1912.
    const ImguiWindow window("##match.stats", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {ImGui::GetIO().DisplaySize.x - 2.0f * w - sizing.scaled(8), sizing.scaled(8)},
                             {sizing.scaled(128), sizing.scaled(256)});
    const int font = sizing.getFontIndex(15, true);
    const std::string rows[3][2] = {
        {"TIME", clockText}, {"FPS", std::to_string(fps)}, {"PING", std::to_string(ping)}};
    float y = 0.0f;
    for (const auto& [label, value] : rows) {
        DrawingKit::drawText(0.0f, y, w, h, label, palette::colorBlack, kAlignMiddleRight, font, 0);
        DrawingKit::drawText(w, y, w, h, value, palette::colorBlack, kAlignMiddleRight, font, 0);
        y += h;
    }
}

void MatchInfo::drawScores(const std::string& teamScore1, const std::string& teamScore2) {
    const float d = std::trunc(sizing.scaled(32));
    const float e = 2.0f * d;
    // Starting half the panel's width left of the middle centres it: with d at 32, the panel is
    // 128 wide and runs from 896 to 1024 on a 1920 display.
    const ImguiWindow window("##match.scores", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {ImGui::GetIO().DisplaySize.x / 2.0f - e, sizing.scaled(8)}, {4.0f * d, d});
    constexpr int kLeftCorners = 1 | 4;
    constexpr int kRightCorners = 2 | 8;
    DrawingKit::drawBox(0.0f, 0.0f, e, d, palette::colorBlue, 0.0f, kLeftCorners, palette::colorBlue);
    DrawingKit::drawBox(e, 0.0f, e, d, palette::colorRed, 0.0f, kRightCorners, palette::colorRed);
    const int font = sizing.getFontIndex(23, true);
    DrawingKit::drawText(0.0f, 0.0f, e, d, teamScore1, palette::colorWhite, kAlignCentre, font, 0);
    DrawingKit::drawText(e, 0.0f, e, d, teamScore2, palette::colorWhite, kAlignCentre, font, 0);
    // The frame and the dividing line come after the two fills so that these do not cover them;
    // the transparent fill leaves the scores visible.
    DrawingKit::drawBox(0.0f, 0.0f, 4.0f * d, d, palette::colorTransparent, 2.0f, DrawingKit::kAllCorners,
                        palette::colorCharcoal);
    DrawingKit::drawLine(e, 0.0f, e, d, palette::colorBlack, 1.0f);
}
