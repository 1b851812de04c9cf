#pragma once

#include <epoxy/gl.h>

namespace engine::sdl {

// GL state for what is blended over the finished surfaces (volumes, particles): depth-tested
// against them, writing no depth, both faces. `source` is the blend factor of the colour
// (GL_ONE for colour already weighted by alpha).
inline void beginBlendedPass(GLenum source) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(source, GL_ONE_MINUS_SRC_ALPHA);
}

inline void endBlendedPass() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::sdl
