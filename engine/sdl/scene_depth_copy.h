#pragma once

#include <epoxy/gl.h>

#include "engine/ivec2.h"

namespace engine::sdl {

// A texture with the depth of the scene drawn so far, so that a pass blended over it (the
// volume march) can stop where the scene's surfaces are. Copied from the framebuffer bound now,
// within its viewport, multisampled or not.
class SceneDepthCopy {
  public:
    SceneDepthCopy() = default;
    SceneDepthCopy(const SceneDepthCopy&) = delete;
    SceneDepthCopy& operator=(const SceneDepthCopy&) = delete;
    ~SceneDepthCopy();

    // The texture, or 0 when the bound framebuffer's depth has a format this copy cannot take.
    GLuint capture();
    // Where the copy sits in the framebuffer, in pixels.
    ivec2 origin() const { return origin_; }
    ivec2 size() const { return size_; }

  private:
    // The texture format that matches the bound framebuffer's depth and stencil, or 0.
    static GLenum matchingFormat();
    void ensure(ivec2 size, GLenum format);
    void release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLenum format_ = 0;
    ivec2 origin_;
    ivec2 size_;
};

}  // namespace engine::sdl
