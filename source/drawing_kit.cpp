/*
 * Draws boxes, lines, text and images into the current ImGui window, keeping no state of its own
 * between calls. Shapes go to the window's draw list, which works in display coordinates, so they
 * pass through windowPoint first. Text and textures are ordinary ImGui items placed with the
 * cursor, which takes window coordinates directly. The clipped box and the image box both build on
 * drawBox. A window must be current, between its Begin and End, when the drawing calls run.
 */
#include "drawing_kit.h"

#include "engine/texture.h"

namespace {

// Window coordinates to display coordinates: in a window at (100, 50), the point (8, 8) becomes
// (108, 58).
ImVec2 windowPoint(float x, float y) {
    const ImVec2 origin = ImGui::GetWindowPos();
    return {origin.x + x, origin.y + y};
}

void drawTexture(engine::Texture* texture, float x, float y, float width, float height, const ImVec4& tint) {
    ImGui::SetCursorPos({x, y});
    ImGui::Image(static_cast<ImTextureID>(texture), {width, height}, {0.0f, 0.0f}, {1.0f, 1.0f}, tint,
                 {0.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace

// Each bit is mapped by itself, so unions work: 5 is 1 + 4 and rounds the two left corners.
ImDrawFlags DrawingKit::cornerFlags(int corners) {
    ImDrawFlags flags = 0;
    if ((corners & 1) != 0) {
        flags |= ImDrawFlags_RoundCornersTopLeft;
    }
    if ((corners & 2) != 0) {
        flags |= ImDrawFlags_RoundCornersTopRight;
    }
    if ((corners & 4) != 0) {
        flags |= ImDrawFlags_RoundCornersBottomLeft;
    }
    if ((corners & 8) != 0) {
        flags |= ImDrawFlags_RoundCornersBottomRight;
    }
    // The library's 0 rounds every corner.
    return flags == 0 ? ImDrawFlags_RoundCornersNone : flags;
}

ImFont* DrawingKit::font(int index) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The fallback reads entry 0, so the atlas must hold at least one font.
    return index >= 0 && index < atlas.Fonts.Size ? atlas.Fonts[index] : atlas.Fonts[0];
}

void DrawingKit::drawBox(float x, float y, float width, float height, const ImVec4& fill, float thickness,
                         int corners, const ImVec4& border) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 from = windowPoint(x, y);
    const ImVec2 to = windowPoint(x + width, y + height);
    const ImDrawFlags flags = cornerFlags(corners);
    list.AddRectFilled(from, to, ImGui::ColorConvertFloat4ToU32(fill), kCornerRadius, flags);
    if (thickness > 0.0f) {
        // The window's edge must not cut the outline.
        list.PushClipRect({0.0f, 0.0f}, ImGui::GetIO().DisplaySize, false);
        // Drawn after the fill so that it lies on top. The stroke is centred on the box's edge, so
        // about half its thickness falls outside the box.
        list.AddRect(from, to, ImGui::ColorConvertFloat4ToU32(border), kCornerRadius, flags, thickness);
        list.PopClipRect();
    }
}

void DrawingKit::drawClippedBox(float x, float y, float width, float height, float visibleWidth,
                                const ImVec4& fill, int corners) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The false replaces the current clip rectangle instead of intersecting with it.
    list.PushClipRect(windowPoint(x, y), windowPoint(x + visibleWidth, y + height), false);
    // The box keeps its full width, so its rounding does not change with visibleWidth: 50 visible
    // of 200 shows the left corners and a straight cut at 50. Thickness 0 matters, since an
    // outline would push the whole display as its clip and escape this one.
    drawBox(x, y, width, height, fill, 0.0f, corners, fill);
    list.PopClipRect();
}

void DrawingKit::drawLine(float x1, float y1, float x2, float y2, const ImVec4& color, float thickness) {
    ImGui::GetWindowDrawList()->AddLine(windowPoint(x1, y1), windowPoint(x2, y2),
                                        ImGui::ColorConvertFloat4ToU32(color), thickness);
}

void DrawingKit::drawText(float x, float y, float width, float height, std::string_view text,
                          const ImVec4& color, int align, int fontIndex, int padding) {
    // Pushed before measuring, because CalcTextSize uses the current font; the alignment would
    // otherwise be worked out for another size.
    ImGui::PushFont(font(fontIndex));
    const char* const begin = text.data();
    // A string_view need not end in a null character, so the end is passed explicitly to both
    // calls.
    const char* const end = begin + text.size();
    const ImVec2 size = ImGui::CalcTextSize(begin, end);
    ImGui::SetCursorPos(
        alignedTextPosition(align, {x, y}, {width, height}, size, static_cast<float>(padding)));
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(begin, end);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void DrawingKit::drawTiledImage(float x0, float y0, float x1, float y1, float tileWidth, float tileHeight,
                                engine::Texture* texture) {
    // The negated comparisons also refuse NaN. A tile size of 0 would keep the loops below from
    // advancing.
    if (texture == nullptr || !(tileWidth > 0.0f) || !(tileHeight > 0.0f)) {
        return;
    }
    // The last tiles are not cut: from 0 to 100 with tiles of 40, they start at 0, 40 and 80 and
    // reach 120.
    for (float x = x0; x < x1; x += tileWidth) {
        for (float y = y0; y < y1; y += tileHeight) {
            drawTexture(texture, x, y, tileWidth, tileHeight, {1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
}

void DrawingKit::drawImageBox(float x, float y, float width, float height, engine::Texture* texture,
                              const ImVec4& fill, float thickness, float padding, const ImVec4& border,
                              float alpha) {
    drawBox(x, y, width, height, fill, thickness, kAllCorners, border);
    if (texture != nullptr) {
        // The padding is taken off on both sides: width 100 with padding 10 leaves 80. The alpha
        // fades the texture alone, not the box.
        drawTexture(texture, x + padding, y + padding, width - 2.0f * padding, height - 2.0f * padding,
                    {1.0f, 1.0f, 1.0f, alpha});
    }
}
