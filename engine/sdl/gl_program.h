#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine::sdl {

// A linked vertex + fragment shader program. Owns the GL name.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure `error()` holds the driver's log.
    bool build(const char* vertexSource, const char* fragmentSource);
    const std::string& error() const { return error_; }

    GLuint name() const { return program_; }
    GLint uniform(const char* uniformName) const { return glGetUniformLocation(program_, uniformName); }
    void use() const { glUseProgram(program_); }

  private:
    GLuint compile(GLenum stage, const char* source);

    GLuint program_ = 0;
    std::string error_;
};

}  // namespace engine::sdl
