#pragma once

#include <epoxy/gl.h>

#include "engine/ivec2.h"

namespace engine::sdl {

// Where the scene is drawn before it reaches the window. With no multisampling at full
// resolution that is the window itself; otherwise an offscreen buffer of the scaled size,
// resolved and stretched onto the window so the GUI still draws at full resolution.
class FrameTarget {
  public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Binds the buffer the scene goes to for a window of `windowSize`; returns its size.
    ivec2 begin(ivec2 windowSize, int samples, float resolutionScale);
    // Copies the scene onto the window's framebuffer and leaves that bound.
    void finish();

  private:
    struct Buffer {
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depth = 0;
        ivec2 size;
        int samples = 0;
    };
    static void ensure(Buffer& buffer, ivec2 size, int samples);
    static void release(Buffer& buffer);

    Buffer scene_;
    Buffer resolve_;  // only when multisampled and scaled: MSAA resolve needs equal sizes
    ivec2 windowSize_;
    bool offscreen_ = false;
};

}  // namespace engine::sdl
