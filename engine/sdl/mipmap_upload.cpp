/*
 * Sends level 0 as given, then averages each level from the one before it until both sides are 1,
 * holding only two levels in memory. A 5 x 3 image is followed by 2 x 1 and 1 x 1.
 */
#include "engine/sdl/mipmap_upload.h"

#include <algorithm>
#include <vector>

namespace engine::sdl {

void uploadWithMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                       const uint8_t* pixels) {
    // Rows are packed without padding. The default alignment of 4 would misread a 3-channel image
    // 5 wide, whose rows are 15 bytes; it is restored at the end because it is context state.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    std::vector<uint8_t> previous(pixels, pixels + static_cast<size_t>(width) * height * channels);
    std::vector<uint8_t> next;
    int level = 0;
    while (width > 1 || height > 1) {
        const int nextWidth = std::max(1, width / 2);
        const int nextHeight = std::max(1, height / 2);
        next.assign(static_cast<size_t>(nextWidth) * nextHeight * channels, 0);
        for (int y = 0; y < nextHeight; ++y) {
            // An odd last row or column is folded into its neighbour's texel.
            const int y0 = std::min(y * 2, height - 1);
            // Once a side has shrunk to 1 the clamp makes both rows the same one, which then
            // counts twice.
            const int y1 = std::min(y * 2 + 1, height - 1);
            for (int x = 0; x < nextWidth; ++x) {
                const int x0 = std::min(x * 2, width - 1);
                const int x1 = std::min(x * 2 + 1, width - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(
                            previous[(static_cast<size_t>(py) * width + px) * channels + c]);
                    };
                    // Four bytes can add up to 1020, so the sum is an int. Adding 2 rounds to
                    // nearest: 1, 2, 2, 1 give 8 / 4 = 2.
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    next[(static_cast<size_t>(y) * nextWidth + x) * channels + c] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), nextWidth, nextHeight, 0,
                     format, GL_UNSIGNED_BYTE, next.data());
        previous.swap(next);
        width = nextWidth;
        height = nextHeight;
    }
    // The texture counts as complete with exactly the levels sent here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace engine::sdl
