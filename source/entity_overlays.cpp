/*
 * Draws one small GUI window per visible marker, centred on the marker's screen point. The draw
 * call sends characters to a name, health and emote layout, and towers and nexuses to a segment
 * bar. Both layouts give up early when they would lie outside the display.
 */
#include "entity_overlays.h"

#include <algorithm>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_gauges.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"

namespace {

// Compared with marker.type, so these must match the kind numbers that EntityScene stores there.
constexpr int kCharacter = 1;
constexpr int kTower = 3;
constexpr int kNexus = 6;
constexpr int kTowerSegments = 5;
constexpr int kNexusSegments = 15;

ImGuiWindowFlags overlayFlags() {
    // The game, not the GUI, takes a click on a character.
    return ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs;
}

}  // namespace

bool EntityOverlays::isOnDisplay(float x0, float y0, float margin, float width, float height, ImVec2 display) {
    // Left and top are strict tests of the content's far edge: with margin 32 and width 96, x0 =
    // -128 fails and -127 passes.
    return x0 + margin > -width && y0 + margin > -height && x0 - margin <= display.x && y0 - margin <= display.y;
}

void EntityOverlays::draw(int elapsedMs, const std::vector<EntityMarker>& markers, Emotes& emotes) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    for (const EntityMarker& marker : markers) {
        if (marker.parked) {
            continue;
        }
        if (marker.type == kCharacter) {
            drawCharacter(elapsedMs, marker, emotes, display);
        } else if (marker.type == kTower) {
            drawSegments(marker, kTowerSegments, display);
        } else if (marker.type == kNexus) {
            drawSegments(marker, kNexusSegments, display);
        }
    }
}

void EntityOverlays::drawCharacter(int elapsedMs, const EntityMarker& marker, Emotes& emotes, ImVec2 display) {
    // At scale 1 with screenX 500, x0 is 500 - 48 - 32 = 420 and the window starts at 412. The
    // bar's local x of 40 then puts it at 452 to 548, centred on the point.
    const float p = sizing.scaled(32);
    const float b = sizing.scaled(96);
    const float t = sizing.scaled(12);
    const float s = sizing.scaled(8);
    const float gap = sizing.scaled(4);
    const float nameHeight = sizing.scaled(24);
    const float x0 = marker.screenX - b / 2.0f - p;
    const float y0 = marker.screenY - (t + s) / 2.0f - p;
    if (!isOnDisplay(x0, y0, p, b, t + s, display)) {
        return;
    }
    // Known by the entity, so a window keeps its place when others come and go.
    const ImguiWindow window("##overlay." + marker.name, overlayFlags(), {x0 - 2.0f * gap, y0 - nameHeight},
                             {b + 2.0f * p + 2.0f * gap, t + s + nameHeight + 2.0f * p});
    // A downed character loses its name but keeps its bar.
    if (!marker.down) {
        DrawingKit::drawText(2.0f * gap + p, p, b, nameHeight, marker.name, palette::colorWhite, kAlignCentre,
                             sizing.getFontIndex(19, true), 0);
    }
    gauges.drawHealthBar(elapsedMs, 2.0f * gap + p, nameHeight + p, b, t, marker, s, true);
    const auto emote = emotes.find(marker.name);
    if (emote == emotes.end() || emote->second.second <= 0) {
        return;
    }
    // A reference into the caller's map, so the countdown lasts between frames. With 10 ms left
    // and a 16 ms frame it stops at 0, is drawn this once, and is skipped from the next frame on.
    int& remaining = emote->second.second;
    remaining = std::max(remaining - elapsedMs, 0);
    const ImVec4& color = marker.enemy ? palette::colorRedDark : palette::colorGreenDark;
    DrawingKit::drawBox(0.0f, nameHeight + p, p + gap, t + s, palette::colorWhite, 2.0f, DrawingKit::kAllCorners, color);
    DrawingKit::drawText(0.0f, nameHeight + p, p + gap, t + s, emote->second.first, color, kAlignCentre,
                         sizing.getFontIndex(15, true), 0);
}

void EntityOverlays::drawSegments(const EntityMarker& marker, int segments, ImVec2 display) {
    const float p = sizing.scaled(32);
    const float g = sizing.scaled(12) + sizing.scaled(8);
    // At scale 1 a segment is 20 wide, so a tower's bar is 100 and a nexus's 300.
    const float width = static_cast<float>(segments) * g;
    const float x0 = marker.screenX - width / 2.0f - p;
    const float y0 = marker.screenY - g / 2.0f - p;
    if (!isOnDisplay(x0, y0, p, width, g, display)) {
        return;
    }
    const ImguiWindow window("##overlay." + marker.name, overlayFlags(), {x0, y0}, {width + 2.0f * p, g + 2.0f * p});
    gauges.drawTeamBar(p, p, width, g, marker, segments, true);
}
