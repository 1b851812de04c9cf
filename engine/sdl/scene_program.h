#pragma once

#include "engine/mat4.h"
#include "engine/sdl/gl_program.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine::sdl {

// The one program every scene surface draws with: instanced matrices as attributes from
// location kWorldLocation on, placed in the world by one anchor matrix per batch, a colour
// times a texture, one directional light plus ambient.
class SceneProgram {
  public:
    static constexpr GLuint kWorldLocation = 3;
    static constexpr int kTextureUnit = 0;

    bool build();
    const std::string& error() const { return program_.error(); }

    // Per frame.
    void begin(const mat4& view, const mat4& projection, const vec3& lightDirection, const vec3& lightColour,
               const vec3& ambient) const;
    // Per batch. A faceted surface is lit by its triangles' planes.
    void setSurface(const vec4& colour, bool lit, bool faceted) const;
    // What the instance matrices are relative to; begin() resets it to the identity.
    void setAnchor(const mat4& anchor) const;

  private:
    GlProgram program_;
    GLint anchor_ = -1;
    GLint faceted_ = -1;
    GLint view_ = -1;
    GLint projection_ = -1;
    GLint colour_ = -1;
    GLint lit_ = -1;
    GLint lightDirection_ = -1;
    GLint lightColour_ = -1;
    GLint ambient_ = -1;
};

}  // namespace engine::sdl
