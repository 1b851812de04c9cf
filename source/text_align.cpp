/*
 * Places a text one axis at a time: each axis starts centred, and an alignment that names an edge
 * replaces it.
 */
#include "text_align.h"

ImVec2 alignedTextPosition(int align, ImVec2 boxPosition, ImVec2 boxSize, ImVec2 textSize, float padding) {
    // In a box 100 wide, a text 40 wide starts at 30 centred; with padding 5 it starts at 5 on the
    // left or 55 on the right.
    float x = boxPosition.x + boxSize.x / 2.0f - textSize.x / 2.0f;
    if (align == kAlignMiddleLeft || align == kAlignTopLeft || align == kAlignBottomLeft) {
        x = boxPosition.x + padding;
    } else if (align == kAlignMiddleRight || align == kAlignTopRight || align == kAlignBottomRight) {
        x = boxPosition.x + boxSize.x - textSize.x - padding;
    }
    float y = boxPosition.y + boxSize.y / 2.0f - textSize.y / 2.0f;
    if (align == kAlignTopCentre || align == kAlignTopLeft || align == kAlignTopRight) {
        y = boxPosition.y + padding;
    } else if (align == kAlignBottomCentre || align == kAlignBottomLeft || align == kAlignBottomRight) {
        y = boxPosition.y + boxSize.y - textSize.y - padding;
    }
    return {x, y};
}
