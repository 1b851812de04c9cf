/*
 * Turns a box given in viewport fractions into whole pixels: both edges on each axis are clamped
 * and rounded on their own, and the size is the difference of the rounded edges.
 */
#include "engine/sdl/scissor_rect.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// std::clamp hands a NaN straight back, and rounding that to an integer has no defined result.
float clampFraction(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

PixelRect scissorPixels(float x, float y, float width, float height, ivec2 size) {
    const float left = clampFraction(x);
    const float bottom = clampFraction(y);
    // Clamp the far edges too, so a box partly outside keeps its inside part.
    const float right = clampFraction(x + width);
    const float top = clampFraction(y + height);
    // With x = -0.25, width = 0.5 and 200 pixels, the edges clamp to 0 and 0.25, giving pixels 0
    // to 50. A negative width puts right before left and ends as 0.
    const int pixelLeft = static_cast<int>(std::lround(left * static_cast<float>(size.x)));
    const int pixelBottom = static_cast<int>(std::lround(bottom * static_cast<float>(size.y)));
    const int pixelRight = static_cast<int>(std::lround(right * static_cast<float>(size.x)));
    const int pixelTop = static_cast<int>(std::lround(top * static_cast<float>(size.y)));
    return {pixelLeft, pixelBottom, std::max(0, pixelRight - pixelLeft), std::max(0, pixelTop - pixelBottom)};
}

}  // namespace engine::sdl
