#pragma once

#include <epoxy/gl.h>

#include "engine/sdl/mesh_geometry.h"
#include "engine/sdl/scene_program.h"
#include "engine/vec4.h"

namespace engine::sdl {

// How one surface looks, resolved from its engine material.
struct SurfaceLook {
    vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    GLuint texture = 0;  // 0: plain colour
    bool transparent = false;
    // The texture has clear texels, which the shader drops: the surface's back and what it
    // covers show through them.
    bool holed = false;
    bool lit = true;
};

// The program variant a surface draws with; `lightCorners` allows lighting per corner where the
// shape's normals are flat. Blended surfaces all take one variant, as they are drawn in depth
// order, not grouped by variant.
SurfaceShading shadingOf(const SurfaceLook& look, const SurfaceShape& shape, bool lightCorners);

// Sets texture, colour and lighting for the next draws of a surface.
void useLook(SceneProgram& program, const SurfaceLook& look, const SurfaceShading& shading, GLuint whiteTexture);

// Back faces of closed opaque surfaces cannot be seen unless the transform mirrors them or the
// texture has holes.
bool mayCullBackFaces(const SurfaceShape& shape, const SurfaceLook& look, bool mirrored, bool allowed);
void setBackFaceCulling(bool cull);

}  // namespace engine::sdl
