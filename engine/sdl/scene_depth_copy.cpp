/*
 * Copies the depth of the currently bound draw framebuffer into a texture that a later pass can
 * sample. capture() asks matchingFormat() for the source's format, has ensure() build or reuse a
 * texture and framebuffer of that format and the viewport's size, then blits. The GL context that
 * owns these objects must be current for each call, the destructor included.
 */
#include "engine/sdl/scene_depth_copy.h"

namespace engine::sdl {

SceneDepthCopy::~SceneDepthCopy() {
    release();
}

// Zeroing the names makes a second call do nothing, which lets both ensure() and the destructor
// call this freely.
void SceneDepthCopy::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    framebuffer_ = 0;
    texture_ = 0;
    format_ = 0;
    size_ = {};
}

GLenum SceneDepthCopy::matchingFormat() {
    // A depth blit needs equal depth and stencil formats on both sides.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // The default framebuffer, bound as 0, takes a different name for its depth buffer than a
    // framebuffer object does.
    const GLenum depthAttachment = bound == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    const GLenum stencilAttachment = bound == 0 ? GL_STENCIL : GL_DEPTH_ATTACHMENT;
    GLint depthBits = 0;
    GLint stencilBits = 0;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencilAttachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    const bool floating = type == GL_FLOAT;
    // With 8 stencil bits only the two packed formats can match. A source with 16 depth and 8
    // stencil bits gives 0, and capture() then returns before it changes anything.
    if (stencilBits == 8) {
        return depthBits == 24 && !floating  ? GL_DEPTH24_STENCIL8
               : depthBits == 32 && floating ? GL_DEPTH32F_STENCIL8
                                             : 0;
    }
    if (stencilBits != 0) {
        return 0;
    }
    switch (depthBits) {
        case 16:
            return GL_DEPTH_COMPONENT16;
        case 24:
            return GL_DEPTH_COMPONENT24;
        case 32:
            return floating ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT32;
        default:
            return 0;
    }
}

void SceneDepthCopy::ensure(ivec2 size, GLenum format) {
    // While size and format stay the same the storage is reused; a change of either deletes the
    // texture, so a name returned by an earlier capture() is then no longer valid.
    if (framebuffer_ != 0 && size_ == size && format_ == format) {
        return;
    }
    release();
    size_ = size;
    format_ = format;
    const bool stencil = format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No pixels are uploaded, yet GL still rejects a transfer format and type that do not suit the
    // internal format.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.x, size.y, 0,
                 stencil ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT,
                 format == GL_DEPTH24_STENCIL8 ? GL_UNSIGNED_INT_24_8
                 : stencil                     ? GL_FLOAT_32_UNSIGNED_INT_24_8_REV
                                               : GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                           GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

GLuint SceneDepthCopy::capture() {
    const GLenum format = matchingFormat();
    if (format == 0) {
        return 0;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // For a viewport at (100, 50) of 800 by 600, the blit reads (100, 50) to (900, 650) and writes
    // (0, 0) to (800, 600), so a framebuffer pixel minus this origin gives its texel.
    origin_ = {viewport[0], viewport[1]};
    ensure({viewport[2], viewport[3]}, format);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // A multisampled source resolves here; depth takes one sample per pixel.
    glBlitFramebuffer(origin_.x, origin_.y, origin_.x + size_.x, origin_.y + size_.y, 0, 0, size_.x, size_.y,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // Later drawing continues in the source framebuffer, which is now bound for reading as well.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return texture_;
}

}  // namespace engine::sdl
