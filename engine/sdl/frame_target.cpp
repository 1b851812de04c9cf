/*
 * Chooses where the scene is drawn and brings it to the window afterwards. begin() binds either
 * the window's framebuffer or an offscreen one, and finish() uses the sizes and the offscreen flag
 * it left behind, so the two are called in that order each frame. Offscreen buffers are kept
 * between frames and rebuilt only when their size or sample count changes.
 */
#include "engine/sdl/frame_target.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// Deleting GL objects needs the context that made them to be current still.
FrameTarget::~FrameTarget() {
    release(scene_);
    release(resolve_);
}

void FrameTarget::release(Buffer& buffer) {
    if (buffer.framebuffer != 0) {
        glDeleteFramebuffers(1, &buffer.framebuffer);
        glDeleteRenderbuffers(1, &buffer.colour);
        glDeleteRenderbuffers(1, &buffer.depth);
    }
    // Back to framebuffer 0, which marks the buffer as empty, so releasing twice does no harm.
    buffer = Buffer{};
}

void FrameTarget::ensure(Buffer& buffer, ivec2 size, int samples) {
    if (buffer.framebuffer != 0 && buffer.size == size && buffer.samples == samples) {
        return;
    }
    release(buffer);
    buffer.size = size;
    buffer.samples = samples;
    glGenFramebuffers(1, &buffer.framebuffer);
    glGenRenderbuffers(1, &buffer.colour);
    glGenRenderbuffers(1, &buffer.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.colour);
    // A sample count of 0 gives plain single-sampled storage, which is how the resolve buffer is
    // made.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer.depth);
}

ivec2 FrameTarget::begin(ivec2 windowSize, int samples, float resolutionScale) {
    windowSize_ = windowSize;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // Infinity and NaN fall back to full size. A 1280 by 720 window at 0.5 gives 640 by 360; a
    // scale of 0.1 is raised to 0.25, giving 320 by 180.
    const float scale = std::isfinite(resolutionScale) ? std::clamp(resolutionScale, 0.25f, 2.0f) : 1.0f;
    const ivec2 size{std::max(1, static_cast<int>(std::lround(windowSize.x * scale))),
                     std::max(1, static_cast<int>(std::lround(windowSize.y * scale)))};
    offscreen_ = samples > 0 || !(size == windowSize);
    if (!offscreen_) {
        release(scene_);
        release(resolve_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return windowSize;
    }
    ensure(scene_, size, samples);
    if (samples > 0 && !(size == windowSize)) {
        ensure(resolve_, size, 0);
    } else {
        release(resolve_);
    }
    // ensure() may have left the resolve buffer bound, or bound nothing, so the scene's is bound
    // last.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    return size;
}

void FrameTarget::finish() {
    if (!offscreen_) {
        return;
    }
    GLuint source = scene_.framebuffer;
    const ivec2 size = scene_.size;
    // Resolves at equal size first; the blit to the window can then stretch a single-sampled
    // image.
    if (resolve_.framebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.framebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.framebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowSize_.x, windowSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::sdl
