#pragma once

#include <imgui.h>

#include <string_view>

#include "text_align.h"

namespace engine {
class Texture;
}

// The interface's drawing primitives, in the current GUI window: positions are relative to its
// top-left corner, sizes in display pixels. Corners are given as 1 top left, 2 top right,
// 4 bottom left, 8 bottom right and their unions; 0 rounds none.
class DrawingKit {
  public:
    static constexpr float kCornerRadius = 16.0f;
    static constexpr int kAllCorners = 15;
    static constexpr int kTopCorners = 3;
    static constexpr int kBottomCorners = 12;

    // The GUI library's rounding flags for those corners.
    static ImDrawFlags cornerFlags(int corners);
    // A font of the atlas by index; the first for an index outside it.
    static ImFont* font(int index);

    // A filled box and, for a thickness above 0, its outline over the whole display's clip.
    static void drawBox(float x, float y, float width, float height, const ImVec4& fill, float thickness,
                        int corners, const ImVec4& border);
    // A filled box clipped to its left `visibleWidth`.
    static void drawClippedBox(float x, float y, float width, float height, float visibleWidth,
                               const ImVec4& fill, int corners);
    // A line between two points of the window.
    static void drawLine(float x1, float y1, float x2, float y2, const ImVec4& color, float thickness);
    // The text exactly as given (no format, no "##" cut) in the box.
    static void drawText(float x, float y, float width, float height, std::string_view text,
                         const ImVec4& color, int align, int fontIndex, int padding);
    // The texture tiled from (x0, y0) while a tile still starts before (x1, y1).
    static void drawTiledImage(float x0, float y0, float x1, float y1, float tileWidth, float tileHeight,
                               engine::Texture* texture);
    // A box with the texture inside it, `padding` in from each edge; no picture for no texture.
    static void drawImageBox(float x, float y, float width, float height, engine::Texture* texture,
                             const ImVec4& fill, float thickness, float padding, const ImVec4& border,
                             float alpha);
};
