#pragma once

#include <imgui.h>

// Where a text sits in its box.
enum TextAlign : int {
    kAlignTopCentre = 0,
    kAlignMiddleLeft = 1,
    kAlignBottomCentre = 2,
    kAlignMiddleRight = 3,
    kAlignTopLeft = 4,
    kAlignTopRight = 5,
    kAlignBottomLeft = 6,
    kAlignBottomRight = 7,
    // Any other value centres too.
    kAlignCentre = 8,
};

// The top-left corner of a text of `textSize` in the box at `boxPosition` of `boxSize`, kept
// `padding` in from the edges it is aligned to.
ImVec2 alignedTextPosition(int align, ImVec2 boxPosition, ImVec2 boxSize, ImVec2 textSize, float padding);
