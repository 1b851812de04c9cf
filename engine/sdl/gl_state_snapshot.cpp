/*
 * Saves a set of GL context state into plain fields and writes it back later, so that drawing in
 * between can change that state freely. capture() must run before restore(), which otherwise
 * applies the fields' initial values. Both need the same GL context to be current.
 */
#include "engine/sdl/gl_state_snapshot.h"

namespace engine::sdl {

namespace {

void setEnabled(GLenum capability, GLboolean enabled) {
    if (enabled == GL_TRUE) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

// The active unit is read before switching to unit 0, since the 2D texture binding query answers
// for the active unit. The last line puts the caller's unit back, so capturing changes nothing.
void GlStateSnapshot::capture() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_);
    blend_ = glIsEnabled(GL_BLEND);
    cull_ = glIsEnabled(GL_CULL_FACE);
    depthTest_ = glIsEnabled(GL_DEPTH_TEST);
    scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    // Colour and alpha factors are kept apart because GL lets them differ; a single pair could not
    // bring back a separate blend setup.
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSourceRgb_);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestinationRgb_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSourceAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDestinationAlpha_);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb_);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha_);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace_);
    glActiveTexture(static_cast<GLenum>(activeTexture_));
}

// Changes no fields, so one capture can be restored more than once.
void GlStateSnapshot::restore() const {
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vertexArray_));
    // Unit 0 has to be active while its texture is bound again; only then is the captured unit
    // selected.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture0_));
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    setEnabled(GL_BLEND, blend_);
    setEnabled(GL_CULL_FACE, cull_);
    setEnabled(GL_DEPTH_TEST, depthTest_);
    setEnabled(GL_SCISSOR_TEST, scissorTest_);
    glDepthMask(depthMask_);
    glBlendFuncSeparate(static_cast<GLenum>(blendSourceRgb_), static_cast<GLenum>(blendDestinationRgb_),
                        static_cast<GLenum>(blendSourceAlpha_), static_cast<GLenum>(blendDestinationAlpha_));
    glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb_), static_cast<GLenum>(blendEquationAlpha_));
    glDepthFunc(static_cast<GLenum>(depthFunc_));
    glCullFace(static_cast<GLenum>(cullFace_));
}

}  // namespace engine::sdl
