/*
 * Paints filled shapes into a buffer of four bytes per pixel, row by row from the top, and saves
 * it as a PNG. Each shape is a yes-or-no test that fillWhere runs on every pixel, overwriting the
 * hits, alpha included. Later shapes therefore replace earlier ones and edges are hard. Only
 * blendPixel mixes a colour with what is already there.
 */
#include "picture_canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

PictureCanvas::PictureCanvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    fillRect(0, 0, width, height, background);
}

// Only pixels of the canvas are visited, so a shape may reach past the edges and is simply cut
// off.
template <class Inside>
void PictureCanvas::fillWhere(Inside inside, Colour colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Pixel centres, so shapes are symmetric about their own centre.
            if (inside(x + 0.5f, y + 0.5f)) {
                uint8_t* pixel = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
                pixel[3] = colour.a;
            }
        }
    }
}

void PictureCanvas::fillRect(int x, int y, int width, int height, Colour colour) {
    // The far edges are excluded: x 0 with width 6 covers columns 0 to 5.
    fillWhere([&](float px, float py) { return px >= x && px < x + width && py >= y && py < y + height; },
              colour);
}

void PictureCanvas::fillDisc(float centreX, float centreY, float radius, Colour colour) {
    fillRing(centreX, centreY, 0.0f, radius, colour);
}

void PictureCanvas::fillRing(float centreX, float centreY, float innerRadius, float outerRadius,
                             Colour colour) {
    fillWhere(
        [&](float px, float py) {
            const float distance = std::hypot(px - centreX, py - centreY);
            return distance >= innerRadius && distance <= outerRadius;
        },
        colour);
}

void PictureCanvas::fillPolygon(const std::vector<Point>& corners, Colour colour) {
    fillWhere(
        [&](float px, float py) {
            // Inside a convex polygon: on the same side of every edge.
            int sign = 0;
            for (size_t i = 0; i < corners.size(); ++i) {
                const Point& a = corners[i];
                const Point& b = corners[(i + 1) % corners.size()];
                // The sign tells which side of the edge a to b the pixel lies on. Either winding
                // works, since the signs only have to agree; a zero, on the edge's line, fits
                // both.
                const float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                const int side = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
                if (side != 0 && sign != 0 && side != sign) {
                    return false;
                }
                sign = side != 0 ? side : sign;
            }
            return true;
        },
        colour);
}

void PictureCanvas::fillBar(Point from, Point to, float thickness, Colour colour) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // The floor avoids dividing by zero when both ends coincide; the bar is then a disc.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    fillWhere(
        [&](float px, float py) {
            // Finds the nearest point on the segment; clamping t to its ends is what rounds them.
            const float t = std::clamp(((px - from.x) * dx + (py - from.y) * dy) / lengthSquared, 0.0f, 1.0f);
            return std::hypot(px - (from.x + t * dx), py - (from.y + t * dy)) <= thickness / 2.0f;
        },
        colour);
}

void PictureCanvas::blendPixel(int x, int y, Colour colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const float alpha = std::clamp(coverage, 0.0f, 1.0f) * colour.a / 255.0f;
    uint8_t* pixel = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const uint8_t source[] = {colour.r, colour.g, colour.b};
    for (int channel = 0; channel < 3; ++channel) {
        // Moves each channel towards the source by alpha: 20 towards 220 at 0.5 gives 120.
        pixel[channel] = static_cast<uint8_t>(std::lround(pixel[channel] + (source[channel] - pixel[channel]) * alpha));
    }
    // Alpha moves towards 255, so an opaque pixel stays opaque.
    pixel[3] = static_cast<uint8_t>(std::lround(pixel[3] + (255 - pixel[3]) * alpha));
}

bool PictureCanvas::writePng(const std::string& path) const {
    // The last argument is the row length in bytes, with no padding between rows.
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}
