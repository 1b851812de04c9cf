/*
 * Decodes an image into a flat array of rows from the top, three bytes to a pixel, and measures
 * colour on that array. The loader alone fills the size and the bytes, so they agree, and both
 * lookups compute their positions from them.
 */
#include "screen_picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

std::optional<ScreenPicture> ScreenPicture::load(const std::string& path) {
    int width = 0;
    int height = 0;
    // The final 3 makes the decoder deliver red, green and blue whatever channels the file has,
    // which the index arithmetic in at() relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, nullptr, 3);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    ScreenPicture picture;
    picture.pictureWidth = width;
    picture.pictureHeight = height;
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(pixels);
    return picture;
}

ScreenPicture::Rgb ScreenPicture::at(int x, int y) const {
    x = std::clamp(x, 0, pictureWidth - 1);
    y = std::clamp(y, 0, pictureHeight - 1);
    // In a picture 1280 wide, (2, 1) starts at (1 * 1280 + 2) * 3 = 3846.
    const std::size_t index = (static_cast<std::size_t>(y) * pictureWidth + x) * 3;
    return {rgb[index], rgb[index + 1], rgb[index + 2]};
}

double ScreenPicture::shareNear(const Region& region, Rgb expected, int distance) const {
    if (region.width <= 0 || region.height <= 0) {
        return 0.0;
    }
    int near = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) {
            // Skipped here because at() would clamp to an edge pixel and count it again.
            if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) {
                continue;
            }
            const Rgb pixel = at(x, y);
            const int difference = std::max({std::abs(pixel.r - expected.r), std::abs(pixel.g - expected.g),
                                             std::abs(pixel.b - expected.b)});
            near += difference <= distance ? 1 : 0;
        }
    }
    // Divided by the whole region, so one lying half outside the picture reaches 0.5 at most.
    return static_cast<double>(near) / (static_cast<double>(region.width) * region.height);
}
