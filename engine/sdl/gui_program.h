#pragma once

#include "engine/mat4.h"
#include "engine/sdl/gl_program.h"

namespace engine::sdl {

// The built-in "imgui" shader: 2D position, texture coordinate and byte colour, the
// renderer's projection, the texture at fragment slot 0.
class GuiProgram {
  public:
    bool build();
    const std::string& error() const { return program_.error(); }
    void use(const mat4& projection) const;

  private:
    GlProgram program_;
    GLint projection_ = -1;
};

}  // namespace engine::sdl
