#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace engine::sdl {

// Uploads 8-bit pixels into the 2D texture bound now, with every mipmap level halved on the
// CPU by a 2 x 2 box filter (Mesa's own mipmap generation keeps memory it never frees).
void uploadWithMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                       const uint8_t* pixels);

}  // namespace engine::sdl
