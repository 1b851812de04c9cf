/*
 * Captures the window's default framebuffer as an opaque PNG: the pixels are read into one buffer,
 * copied row by row in reverse into a second, and that one is encoded by stb. The GL context must
 * be current, and the read framebuffer binding stays at 0 afterwards.
 */
#include "engine/sdl/screenshot_writer.h"

#include <epoxy/gl.h>

#include <stb/stb_image_write.h>

#include <vector>

namespace engine::sdl {

bool writeScreenshot(const std::string& path, ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no pixels to write";
        return false;
    }
    const auto rowBytes = static_cast<size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed without gaps to match rowBytes. With an alignment of 8, an odd width
    // would add 4 bytes to a row and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top. The scene is opaque, the file too.
    std::vector<unsigned char> flipped(pixels.size());
    // At a height of 720, target row 0 takes source row 719 and target row 719 takes source row 0.
    for (int y = 0; y < size.y; ++y) {
        const unsigned char* source = pixels.data() + rowBytes * static_cast<size_t>(size.y - 1 - y);
        unsigned char* target = flipped.data() + rowBytes * static_cast<size_t>(y);
        for (size_t x = 0; x < rowBytes; x += 4) {
            target[x] = source[x];
            target[x + 1] = source[x + 1];
            target[x + 2] = source[x + 2];
            target[x + 3] = 255;
        }
    }
    if (stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(rowBytes)) == 0) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace engine::sdl
