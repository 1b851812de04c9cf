#pragma once

#include <epoxy/gl.h>

namespace engine::sdl {

// The GL state that drawing outside the scene pass may change, taken and put back whole so
// the GUI pass leaves the renderer as it found it.
class GlStateSnapshot {
  public:
    void capture();
    void restore() const;

  private:
    GLint program_ = 0;
    GLint vertexArray_ = 0;
    GLint activeTexture_ = GL_TEXTURE0;
    GLint texture0_ = 0;
    GLint viewport_[4] = {};
    GLint scissorBox_[4] = {};
    GLboolean blend_ = GL_FALSE;
    GLboolean cull_ = GL_FALSE;
    GLboolean depthTest_ = GL_FALSE;
    GLboolean scissorTest_ = GL_FALSE;
    GLboolean depthMask_ = GL_TRUE;
    GLint blendSourceRgb_ = GL_ONE;
    GLint blendDestinationRgb_ = GL_ZERO;
    GLint blendSourceAlpha_ = GL_ONE;
    GLint blendDestinationAlpha_ = GL_ZERO;
    GLint blendEquationRgb_ = GL_FUNC_ADD;
    GLint blendEquationAlpha_ = GL_FUNC_ADD;
    GLint depthFunc_ = GL_LESS;
    GLint cullFace_ = GL_BACK;
};

}  // namespace engine::sdl
