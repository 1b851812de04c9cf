/*
 * Draws the scoreboard as a table at the right edge of the display. The rows are sorted, the
 * window is sized from their number, and then a header and one line per player are laid out with a
 * running x and y. The caller's vector stays sorted afterwards.
 */
#include "scoreboard.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"
#include "widget_kit.h"

// Equal rows compare false both ways, as std::sort requires. Any team number below 1 sorts ahead
// of team 1.
bool Scoreboard::scoreboardOrder(const ScoreboardRow& a, const ScoreboardRow& b) {
    if (a.team != b.team) {
        return a.team < b.team;
    }
    // The character traits compare as unsigned bytes.
    return a.name < b.name;
}

void Scoreboard::draw(std::vector<ScoreboardRow>& rows) {
    std::sort(rows.begin(), rows.end(), scoreboardOrder);
    const float margin = sizing.scaled(8);
    const float gap = sizing.scaled(4);
    const float nameWidth = sizing.scaled(128);
    const float numberWidth = sizing.scaled(80);
    const float cellHeight = sizing.scaled(32);
    const float rowStep = cellHeight + gap;
    // At scale 1 this is 4 + 132 + 3 * 84 = 388.
    const float width = gap + (nameWidth + gap) + 3.0f * (numberWidth + gap);
    // The extra row is the header: two players at scale 1 need 4 + 36 * 3 = 112.
    const float height = gap + rowStep * static_cast<float>(rows.size() + 1);
    // Just below the editor toolbar's place.
    const float top = sizing.scaled(32) + 3.0f * sizing.scaled(24) + 4.0f * gap + 48.0f + margin + gap;
    // NoInputs lets the mouse reach whatever lies beneath the table.
    const ImguiWindow window("##match.scoreboard", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {ImGui::GetIO().DisplaySize.x - width - 2.0f * margin, top},
                             {width + 2.0f * margin, height + 2.0f * margin});
    DrawingKit::drawBox(margin, margin, width, height, palette::colorGreyDark75, 0.0f, DrawingKit::kAllCorners,
                        palette::colorGreyDark75);
    // The widths, alignments, headers and cells are parallel arrays of four; a new column has to
    // be added to each of them, to both loops and to the total width.
    const float widths[] = {nameWidth, numberWidth, numberWidth, numberWidth};
    const int aligns[] = {kAlignMiddleLeft, kAlignMiddleRight, kAlignMiddleRight, kAlignMiddleRight};
    const float left = margin + gap;
    float y = margin + gap;
    const int headerFont = sizing.getFontIndex(19, true);
    const char* const headers[] = {"Name", "Kills", "Deaths", "Score"};
    float x = left;
    for (int column = 0; column < 4; ++column) {
        DrawingKit::drawText(x, y, widths[column], cellHeight, headers[column], palette::colorWhite, aligns[column],
                             headerFont, 0);
        x += widths[column] + gap;
    }
    for (const ScoreboardRow& row : rows) {
        // Stepping down before drawing keeps the first player clear of the header, which used the
        // starting y.
        y += rowStep;
        const ImVec4& color = row.team == 2   ? palette::colorBlueLight
                              : row.team == 1 ? palette::colorRedLight
                                              : palette::colorGreyLight;
        // Pointers avoid copying the strings; they are used only within this pass of the loop.
        const std::string* const cells[] = {&row.name, &row.kills, &row.deaths, &row.score};
        x = left;
        for (int column = 0; column < 4; ++column) {
            widgets.drawTextBox(palette::colorCharcoal, x, y, widths[column], cellHeight, *cells[column], color,
                                aligns[column]);
            x += widths[column] + gap;
        }
    }
}
