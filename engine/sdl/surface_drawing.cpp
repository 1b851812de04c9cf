#include "engine/sdl/surface_drawing.h"

namespace engine::sdl {

void useLook(const SceneProgram& program, const SurfaceLook& look, bool faceted, GLuint whiteTexture) {
    glActiveTexture(GL_TEXTURE0 + SceneProgram::kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, look.texture != 0 ? look.texture : whiteTexture);
    program.setSurface(look.colour, look.lit, faceted);
}

bool mayCullBackFaces(const SurfaceShape& shape, const SurfaceLook& look, bool mirrored, bool allowed) {
    return allowed && shape.closed && !look.transparent && !look.holed && !mirrored;
}

void setBackFaceCulling(bool cull) {
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

}  // namespace engine::sdl
