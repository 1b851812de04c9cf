#pragma once

#include "engine/ivec2.h"

namespace engine::sdl {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A scissor given as fractions of the viewport from its bottom-left corner, in pixels of a
// viewport of `size`. Fractions are clamped to the viewport (NaN counts as 0), so a clip
// rectangle reaching past the display never leaks outside it nor turns negative.
PixelRect scissorPixels(float x, float y, float width, float height, ivec2 size);

}  // namespace engine::sdl
