/*
 * Draws health bars, team bars, skill slots and icon tiles with the drawing kit. Ratios for the
 * bars are first brought into 0 to 1, and sizes and fonts follow the interface scale. Two gauges
 * move over time: a health bar keeps a trail per marker name that lags behind the value, and a
 * skill slot advances the caller's cooldown and flash counters each time it is drawn. Both should
 * therefore be drawn once a frame with that frame's elapsed time.
 */
#include "interface_gauges.h"

#include <algorithm>
#include <cmath>

#include "drawing_kit.h"
#include "interface_sizing.h"
#include "palette.h"

namespace {

// A ratio from outside as a bar can show it.
float barRatio(float value) {
    // Clamping alone would let NaN through, so anything not finite becomes 0 first.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// The trail closes in on the value, faster the further away it is, never overshooting.
float followTrail(float trail, float value, int elapsedMs) {
    const float distance = std::fabs(value - trail) * 0.00125f;
    // From trail 1 to value 0.5 in 16 ms, distance is 0.000625 and step 0.014625, so the trail
    // falls to 0.985375. The constant part lets it arrive even when the gap is tiny.
    const float step = (0.00025f + distance) * static_cast<float>(elapsedMs) + distance;
    return value > trail ? std::min(trail + step, value) : std::max(trail - step, value);
}

ImVec4 withAlpha(ImVec4 color, float alpha) {
    color.w = alpha;
    return color;
}

}  // namespace

bool InterfaceGauges::isDesignSize(float size, float designSize) {
    const float scaledSize = sizing_.scaled(designSize);
    // Accepts the scaled size as it is or cut to whole units, since callers may pass either.
    return size == scaledSize || size == std::trunc(scaledSize);
}

void InterfaceGauges::drawCornerLabels(float x, float y, float size, const std::string& bottomLeft,
                                       const std::string& bottomRight) {
    const int font = sizing_.getFontIndex(isDesignSize(size, 48) ? 11 : 15, true);
    const int padding = static_cast<int>(sizing_.scaled(6));
    if (!bottomLeft.empty()) {
        DrawingKit::drawText(x, y, size, size, bottomLeft, palette::colorCharcoal, kAlignBottomLeft, font,
                             padding);
    }
    if (!bottomRight.empty()) {
        DrawingKit::drawText(x, y, size, size, bottomRight, palette::colorCharcoal, kAlignBottomRight, font,
                             padding);
    }
}

void InterfaceGauges::drawPercentage(float x, float y, float width, float height, float ratio) {
    // Cut, not rounded: 0.999 shows as 99.
    DrawingKit::drawText(x, y, width, height, std::to_string(static_cast<int>(ratio * 100.0f)),
                         palette::colorWhite, kAlignCentre, sizing_.getFontIndex(23, true), 0);
}

void InterfaceGauges::drawHealthBar(int elapsedMs, float x, float y, float width, float height,
                                    const EntityMarker& marker, float secondHeight, bool hideWhenEmpty) {
    const float value = barRatio(marker.health);
    // A name seen for the first time starts with its trail at the value, so nothing is animated.
    // Markers with the same name share one trail.
    auto [entry, added] = healthTrails_.try_emplace(marker.name, value);
    float& trail = entry->second;
    // From an empty bar the trail jumps straight to the new value, so a refill from zero shows no
    // slow gain.
    if (trail == 0.0f && value > 0.0f) {
        trail = value;
    }
    // Tests the trail and not the value, so the last loss is still seen running out before the bar
    // disappears.
    if (hideWhenEmpty && trail == 0.0f) {
        return;
    }
    trail = followTrail(trail, value, elapsedMs);

    const ImVec4& fill = marker.enemy ? palette::colorRed : palette::colorGreen;
    const ImVec4& loss = marker.enemy ? palette::colorGold : palette::colorRed;
    const ImVec4& gain = marker.enemy ? palette::colorRedDark : palette::colorGreenDark;
    const int corners = secondHeight > 0.0f ? DrawingKit::kTopCorners : DrawingKit::kAllCorners;
    // The longer part is drawn first and the shorter one over it. On a width of 100, value 0.8 and
    // trail 0.6 leave the gain colour visible from 60 to 80; value 0.5 and trail 0.7 leave the
    // loss colour from 50 to 70.
    if (value > trail) {
        DrawingKit::drawClippedBox(x, y, width, height, value * width, gain, corners);
        DrawingKit::drawClippedBox(x, y, width, height, trail * width, fill, corners);
    } else {
        if (value < trail) {
            DrawingKit::drawClippedBox(x, y, width, height, trail * width, loss, corners);
        }
        DrawingKit::drawClippedBox(x, y, width, height, value * width, fill, corners);
    }
    if (height >= sizing_.scaled(24)) {
        drawPercentage(x, y, width, height, value);
    }
    if (secondHeight > 0.0f) {
        const float second = barRatio(marker.second);
        DrawingKit::drawClippedBox(x, y + height, width, secondHeight, second * width,
                                   palette::colorBlueLight, DrawingKit::kBottomCorners);
        if (secondHeight >= sizing_.scaled(24)) {
            drawPercentage(x, y + height, width, secondHeight, second);
        }
        DrawingKit::drawLine(x, y + height, x + width, y + height, palette::colorCharcoal, 1.0f);
    }
    // The outline comes last and encloses both bars, over their fills and the line between them.
    DrawingKit::drawBox(x, y, width, height + std::max(secondHeight, 0.0f), palette::colorTransparent, 2.0f,
                        DrawingKit::kAllCorners, palette::colorCharcoal);
}

void InterfaceGauges::drawTeamBar(float x, float y, float width, float height, const EntityMarker& marker,
                                  int segments, bool hideWhenEmpty) {
    const float health = barRatio(marker.health);
    if (hideWhenEmpty && health == 0.0f) {
        return;
    }
    const ImVec4& own = marker.enemy ? palette::colorRed : palette::colorBlue;
    const ImVec4& lost = marker.enemy ? palette::colorBlue : palette::colorRed;
    DrawingKit::drawBox(x, y, width, height, own, 0.0f, DrawingKit::kAllCorners, own);
    // The lost share is laid over the full bar: health 0.7 on a width of 100 covers 30.
    DrawingKit::drawClippedBox(x, y, width, height, (1.0f - health) * width, lost, DrawingKit::kAllCorners);
    // The segments are as wide as the bar is high.
    for (int i = 0; i + 1 < segments; ++i) {
        // Only inner borders get a line: 5 segments at height 20 give lines at 20, 40, 60 and 80.
        const float lineX = x + height * static_cast<float>(i + 1);
        DrawingKit::drawLine(lineX, y, lineX, y + height, palette::colorCharcoal, 1.0f);
    }
    DrawingKit::drawBox(x, y, width, height, palette::colorTransparent, 2.0f, DrawingKit::kAllCorners,
                        palette::colorCharcoal);
}

void InterfaceGauges::drawSkillSlot(int elapsedMs, float x, float y, float size, engine::Texture* texture,
                                    const ImVec4& fill, int& cooldownMs, int& flashMs,
                                    const std::string& bottomLeft, const std::string& bottomRight) {
    const float gap = std::trunc(sizing_.scaled(8));
    ImVec4 frame = palette::colorTransparent;
    if (cooldownMs < 1) {
        // Once the slot is ready, the gold frame fades for a second: flashMs 250 gives alpha 0.75,
        // and at 1000 the frame stays transparent.
        if (flashMs <= 999) {
            frame = withAlpha(palette::colorGold, static_cast<float>((1000 - flashMs) % 1000) / 1000.0f);
        }
    } else if (cooldownMs > 4000) {
        frame = palette::colorGreyDark75;
    } else {
        // In the last four seconds the blue frame fades anew each second: 2300 ms left gives alpha
        // 0.3.
        frame = withAlpha(palette::colorBlue, static_cast<float>(cooldownMs % 1000) / 1000.0f);
    }
    DrawingKit::drawBox(x, y, size + 2.0f * gap, size + 2.0f * gap, frame, 2.0f, DrawingKit::kAllCorners,
                        palette::colorCharcoal);
    const float pictureX = x + gap;
    const float pictureY = y + gap;
    DrawingKit::drawImageBox(pictureX, pictureY, size, size, texture, fill, 1.0f, sizing_.scaled(12),
                             palette::colorCharcoal, 1.0f);
    drawCornerLabels(pictureX, pictureY, size, bottomLeft, bottomRight);
    if (cooldownMs < 1) {
        // Stops at 1000, so the flash plays once and the counter cannot overflow.
        flashMs = std::min(flashMs + std::max(elapsedMs, 0), 1000);
        return;
    }
    cooldownMs -= elapsedMs;
    // Reset throughout the cooldown, so that the flash starts from its beginning when the cooldown
    // ends.
    flashMs = 0;
    // If this frame overshoots the end, the counter is set to 0 and neither the dark cover nor the
    // number is drawn.
    if (cooldownMs < 0) {
        cooldownMs = 0;
        return;
    }
    DrawingKit::drawBox(pictureX, pictureY, size, size, palette::colorGreyDark50, 0.0f,
                        DrawingKit::kAllCorners, palette::colorGreyDark50);
    // Whole seconds are cut, and below one second a single decimal is shown: 2999 gives "2" and
    // 450 gives "0.4".
    const std::string remaining =
        cooldownMs >= 1000 ? std::to_string(cooldownMs / 1000) : "0." + std::to_string(cooldownMs / 100);
    const int pixels = isDesignSize(size, 48) ? 23 : isDesignSize(size, 80) ? 31 : 15;
    DrawingKit::drawText(pictureX, pictureY, size, size, remaining, palette::colorWhite, kAlignCentre,
                         sizing_.getFontIndex(pixels, true), 0);
}

void InterfaceGauges::drawIconTile(float x, float y, float size, engine::Texture* texture, const ImVec4& fill,
                                   const std::string& bottomLeft, const std::string& bottomRight) {
    DrawingKit::drawImageBox(x, y, size, size, texture, fill, 0.0f, sizing_.scaled(12), fill, 1.0f);
    drawCornerLabels(x, y, size, bottomLeft, bottomRight);
}
