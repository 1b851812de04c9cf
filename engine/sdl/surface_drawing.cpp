/*
 * Turns a surface's look and shape into a shader variant, the uniforms and texture for its draws,
 * and the decision whether back faces may be culled. The two setters change GL state that stays
 * until it is set again.
 */
#include "engine/sdl/surface_drawing.h"

namespace engine::sdl {

SurfaceShading shadingOf(const SurfaceLook& look, const SurfaceShape& shape, bool lightCorners) {
    // Only holes and blending can make a fragment clear; an opaque surface keeps them all.
    return {.dropsClearTexels = look.holed || look.transparent,
            .lightsCorners = lightCorners && shape.flatNormals && !look.transparent};
}

void useLook(SceneProgram& program, const SurfaceLook& look, const SurfaceShading& shading, GLuint whiteTexture) {
    glActiveTexture(GL_TEXTURE0 + SceneProgram::kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, look.texture != 0 ? look.texture : whiteTexture);
    program.setSurface(look.colour, look.lit, shading);
}

// Mirroring reverses the winding on screen, so culling would then remove the faces towards the
// viewer.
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
